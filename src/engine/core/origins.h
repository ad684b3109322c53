// Web origins, as pages are kept apart by them.
#pragma once

#include <QUrl>

namespace engine {

// Whether |a| and |b| are of one origin: the same scheme, host and port, a scheme's own port written or
// not.
bool SameOrigin(const QUrl& a, const QUrl& b);

}  // namespace engine
