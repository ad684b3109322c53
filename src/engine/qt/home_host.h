// The merchant service's own host: where the main browser started.
#pragma once

#include <QUrl>

namespace engine {

// Remembers the host of the address the first top-level browser was created on.
void NoteHome(const QUrl& start);
// True for an address on that host (letter case aside); false before there is one.
bool IsHome(const QUrl& url);

}  // namespace engine
