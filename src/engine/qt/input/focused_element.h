// Scripts about the element that has the keyboard focus, in whichever frame holds it.
#pragma once

#include <QString>
#include <QWebEngineScript>

namespace engine {

// Pages cannot see or change what the engine runs in this world.
constexpr quint32 kEngineWorld = QWebEngineScript::ApplicationWorld;

// Evaluates to true when the focused element takes typed text, false when it
// does not, and null when the focus is inside a frame the script cannot enter.
QString FocusAcceptsTextScript();
// Deletes the selection in the focused frame.
QString DeleteInFocusedFrameScript();

}  // namespace engine
