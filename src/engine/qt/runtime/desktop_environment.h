// What the engine reads of the user's desktop before it starts.
#pragma once

namespace engine {

// Loads the desktop's input method where only GTK programs and X are told of it (a session that sets
// GTK_IM_MODULE or XMODIFIERS but not QT_IM_MODULE), if its Qt module is installed. Before the
// application object exists.
void FollowDesktopInputMethod();

// Exposes pages to the accessibility bus where the desktop's accessibility is on (a screen reader
// running, or QT_LINUX_ACCESSIBILITY_ALWAYS_ON), and says whether it did; otherwise nothing is paid for
// it. After the application object exists, before the engine starts.
bool ExposePagesToScreenReaders();

}  // namespace engine
