// Nested dialogs that stay safe when the window they belong to goes meanwhile.
#pragma once

#include <QDialog>
#include <QWidget>

namespace engine {

// Runs |dialog| modal to |over|'s window, centred on it, without making it a
// child of it: the window (and every widget in it) may be deleted while the
// dialog's loop runs. The caller checks its own guards after the return.
int ExecOver(QDialog& dialog, QWidget* over);

}  // namespace engine
