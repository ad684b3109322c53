#include "engine/qt/browser/popup_window.h"

#include <QCloseEvent>

#include "engine/cef_browser.h"

namespace engine {

PopupWindow::PopupWindow(CefBrowserHost* browser) : browser_(browser) {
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
