#include "engine/qt/printing/cookie_mirror.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>

namespace engine {

CookieMirror::CookieMirror(QWebEngineProfile& from, QWebEngineProfile& to) {
  QWebEngineCookieStore* source = from.cookieStore();
  QWebEngineCookieStore* target = to.cookieStore();
  connect(source, &QWebEngineCookieStore::cookieAdded, this,
          [target](const QNetworkCookie& cookie) { target->setCookie(cookie); });
  connect(source, &QWebEngineCookieStore::cookieRemoved, this,
          [target](const QNetworkCookie& cookie) { target->deleteCookie(cookie); });
  // The cookies set before now come through cookieAdded too.
  source->loadAllCookies();
}

}  // namespace engine
