#include "engine/core/origins.h"

namespace engine {

namespace {

int PortOf(const QUrl& url) {
  const QString scheme = url.scheme();
  return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

}  // namespace

bool SameOrigin(const QUrl& a, const QUrl& b) {
  return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() && a.host() == b.host() &&
         PortOf(a) == PortOf(b);
}

QString OriginText(const QUrl& url) {
  // A blob's origin is its maker's, written inside it.
  if (url.scheme() == QLatin1String("blob")) return OriginText(QUrl(url.path()));
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return QString();
  const int port = PortOf(url);
  const bool own = port == (url.scheme() == QLatin1String("https") ? 443 : 80);
  QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
  if (!own) origin += QLatin1Char(':') + QString::number(port);
  return origin.toLower();
}

}  // namespace engine
