/*
 * Passes what the toolkit sends the widget on to the client's handlers, and keeps track of the
 * engine widget that has the focus. Menu requests and outside drags go through the browser, so the
 * handlers are reached only once one is set. Child and polish events lead to the focus proxy's
 * check, which moves key filtering to each new proxy. Full screen is kept as the window state to
 * go back to.
 */
#include "engine/qt/browser/browser_view.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>

#include "engine/cef_drag_handler.h"
#include "engine/cef_keyboard_handler.h"
#include "engine/qt/accessibility/drawing_window.h"
#include "engine/qt/dialogs/context_menu.h"

namespace engine {

namespace {

// Actions other than these three are dropped: copy and move together give COPY | MOVE, and none
// gives DRAG_OPERATION_NONE.
CefDragOperationsMask ToOperationsMask(Qt::DropActions actions) {
  CefDragOperationsMask mask = DRAG_OPERATION_NONE;
  if (actions & Qt::CopyAction) mask |= DRAG_OPERATION_COPY;
  if (actions & Qt::LinkAction) mask |= DRAG_OPERATION_LINK;
  if (actions & Qt::MoveAction) mask |= DRAG_OPERATION_MOVE;
  return mask;
}


}  // namespace

BrowserView::BrowserView(QWidget* parent) : QWebEngineView(parent) {
}

CefRefPtr<CefKeyboardHandler> BrowserView::KeyboardHandler() {
  return browser_ ? browser_->HandlerOf(&CefClient::GetKeyboardHandler) : nullptr;
}

void BrowserView::contextMenuEvent(QContextMenuEvent* event) {
  QWebEngineContextMenuRequest* request = lastContextMenuRequest();
  if (!request || !browser_ || browser_->IsClosed()) return;
  OfferContextMenu(browser_, this, *request, event->globalPos());
}

void BrowserView::dragEnterEvent(QDragEnterEvent* event) {
  // Drags from inside the page are the page's own business.
  const bool external = event->source() == nullptr;
  if (external && browser_) {
    CefRefPtr<CefDragHandler> handler = browser_->HandlerOf(&CefClient::GetDragHandler);
    // True from the handler refuses the drag, so the base class, which would offer it to the page,
    // is skipped.
    if (handler && handler->OnDragEnter(browser_, nullptr, ToOperationsMask(event->possibleActions()))) {
      event->ignore();
      return;
    }
  }
  QWebEngineView::dragEnterEvent(event);
}

bool BrowserView::event(QEvent* event) {
  // The engine replaces its focus proxy after a renderer restart, and names it
  // only after the new widget has joined.
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished ||
      event->type() == QEvent::Polish) {
    WatchFocusProxy();
    // Runs once control is back in the event loop; if the first call already took up the proxy,
    // this one returns early.
    QMetaObject::invokeMethod(this, &BrowserView::WatchFocusProxy, Qt::QueuedConnection);
  }
  return QWebEngineView::event(event);
}

void BrowserView::WatchFocusProxy() {
  QWidget* proxy = focusProxy();
  if (!proxy || proxy == watchedProxy_) return;
  // Worked out before the pointer is overwritten: it is null both before the first proxy and after
  // one was destroyed, and hadProxy_ tells the two apart.
  const bool replaced = watchedProxy_.isNull() && hadProxy_;
  watchedProxy_ = proxy;
  hadProxy_ = true;
  keys_.Watch(proxy);
  HideDrawingWindowFromScreenReaders(proxy);
  // The keyboard stays with the page across a renderer restart.
  if (replaced && window()->isActiveWindow() && !QApplication::activePopupWidget() &&
      (!QApplication::focusWidget() || QApplication::focusWidget()->window() == window()))
    proxy->setFocus(Qt::OtherFocusReason);
}

void BrowserView::SetFullScreen(bool on) {
  QWidget* top = window();
  // The saved state doubles as the flag, so a repeated call can't overwrite it with the
  // full-screen state; a maximized window comes back maximized.
  if (on && !stateBeforeFullScreen_) {
    stateBeforeFullScreen_ = top->windowState();
    top->setWindowState(top->windowState() | Qt::WindowFullScreen);
  } else if (!on && stateBeforeFullScreen_) {
    top->setWindowState(*stateBeforeFullScreen_);
    stateBeforeFullScreen_.reset();
  }
}

}  // namespace engine
