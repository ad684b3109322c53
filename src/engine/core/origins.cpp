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

}  // namespace engine
