#include "engine/core/qt_strings.h"

namespace engine {

QString ToQString(const CefString& s) {
  const std::u16string& text = s.ToString16();
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

CefString FromQString(const QString& s) {
  return CefString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())));
}

}  // namespace engine
