#include <QUrl>

#include "engine/cef_parser.h"

namespace {
CefString FromQt(const QString& s) {
  return CefString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())));
}
}  // namespace

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  const std::u16string& text = url.ToString16();
  const QUrl parsed(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
  if (text.empty() || !parsed.isValid() || parsed.isRelative()) return false;
  parts.spec = FromQt(parsed.toString(QUrl::FullyEncoded));
  parts.scheme = FromQt(parsed.scheme());
  parts.username = FromQt(parsed.userName());
  parts.password = FromQt(parsed.password());
  parts.host = FromQt(parsed.host());
  parts.port = parsed.port() >= 0 ? FromQt(QString::number(parsed.port())) : CefString();
  parts.origin = parsed.host().isEmpty() ? CefString() : FromQt(parsed.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString() + "/");
  parts.path = FromQt(parsed.path(QUrl::FullyEncoded));
  parts.query = FromQt(parsed.query(QUrl::FullyEncoded));
  return true;
}
