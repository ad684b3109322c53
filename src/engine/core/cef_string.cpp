#include "engine/cef_string.h"

#include <QString>

namespace {

// Qt writes '?' for a lone surrogate; the engine promises U+FFFD.
QString WithoutLoneSurrogates(const std::u16string& text) {
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      s[i] = QChar(QChar::ReplacementCharacter);
    }
  }
  return s;
}

void Assign(std::u16string& out, const QString& s) {
  out.assign(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

}  // namespace

void CefString::FromString(const std::string& utf8) {
  Assign(text_, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void CefString::FromWString(const std::wstring& wide) { Assign(text_, QString::fromStdWString(wide)); }

std::string CefString::ToString() const {
  const QByteArray b = WithoutLoneSurrogates(text_).toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

std::wstring CefString::ToWString() const { return WithoutLoneSurrogates(text_).toStdWString(); }
