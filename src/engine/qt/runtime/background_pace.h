// How often a hidden page's timers may run, decided before the engine starts.
#pragma once

#include <QByteArray>

namespace engine {

// |flags| (the engine's flags from the environment) with Chromium's intensive wake-up throttling off:
// after five minutes hidden it runs a page's timers once a minute, and a back office that polls for
// new orders every few seconds would hear of them a minute late. Hidden pages keep the rest of
// Chromium's background rules (timers at most once a second). A person's own word on the feature stands.
QByteArray WithBackgroundPace(const QByteArray& flags);

// Applies it to the environment the engine reads its flags from.
void KeepBackgroundPace();

}  // namespace engine
