#include "engine/qt/browser/popup_window.h"

#include <QCloseEvent>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

PopupWindow::PopupWindow(BrowserImpl* browser) : browser_(browser) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void PopupWindow::CloseForGood() {
  closeAllowed_ = true;
  close();
}

void PopupWindow::closeEvent(QCloseEvent* event) {
  if (closeAllowed_) {
    event->accept();
    return;
  }
  // A close from the window manager asks the browser first, as the main window does.
  event->ignore();
  browser_->CloseBrowser(false);
}

}  // namespace engine
