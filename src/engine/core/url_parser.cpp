#include <QUrl>

#include "engine/cef_parser.h"
#include "engine/core/qt_strings.h"

using engine::FromQString;

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  const QUrl parsed(engine::ToQString(url), QUrl::StrictMode);
  if (url.empty() || !parsed.isValid() || parsed.isRelative()) return false;
  parts.spec = FromQString(parsed.toString(QUrl::FullyEncoded));
  parts.scheme = FromQString(parsed.scheme());
  parts.username = FromQString(parsed.userName());
  parts.password = FromQString(parsed.password());
  parts.host = FromQString(parsed.host());
  parts.port = parsed.port() >= 0 ? FromQString(QString::number(parsed.port())) : CefString();
  parts.origin = parsed.host().isEmpty() ? CefString() : FromQString(parsed.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString() + "/");
  parts.path = FromQString(parsed.path(QUrl::FullyEncoded));
  parts.query = FromQString(parsed.query(QUrl::FullyEncoded));
  return true;
}
