// Web origins, as pages are kept apart by them.
#pragma once

#include <QUrl>

namespace engine {

// Whether |a| and |b| are of one origin: the same scheme, host and port, a scheme's own port written or
// not.
bool SameOrigin(const QUrl& a, const QUrl& b);

// |url|'s origin as scheme://host[:port], the scheme's own port left out, in lower case; empty for a URL
// without a host (about:, data:, blob: and the like have no origin of their own to be trusted with).
QString OriginText(const QUrl& url);

}  // namespace engine
