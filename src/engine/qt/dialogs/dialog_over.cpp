#include "engine/qt/dialogs/dialog_over.h"

#include <QWindow>

namespace engine {

int ExecOver(QDialog& dialog, QWidget* over) {
  QWidget* window = over ? over->window() : nullptr;
  if (window && window->windowHandle()) {
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle()) handle->setTransientParent(window->windowHandle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.adjustSize();
    dialog.move(window->geometry().center() - dialog.rect().center());
  }
  return dialog.exec();
}

}  // namespace engine
