#include "platform/qt/frame_widget.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindowStateChangeEvent>

#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

FrameWidget::FrameWidget(QWidget* parent, WNDPROC proc) : QWidget(parent), proc_(proc) {
  // What the toolkit fills before any paint is the window colour too, not the grey of dialogs.
  setBackgroundRole(QPalette::Base);
}

LRESULT FrameWidget::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveWindow(hwnd_)) return 0;
  return proc_(hwnd_, message, wParam, lParam);
}

void FrameWidget::SendSize() {
  WPARAM kind = SIZE_RESTORED;
  if (isMinimized())
    kind = SIZE_MINIMIZED;
  else if (isMaximized())
    kind = SIZE_MAXIMIZED;
  Send(WM_SIZE, kind, MAKELPARAM(width(), height()));
}

bool FrameWidget::event(QEvent* event) {
  // The window manager meets a re-created native window without its old state
  // (its class is set again application-wide).
  if (event->type() == QEvent::WinIdChange && isWindow() && isVisible()) stateToRestore_ = windowState();
  if (event->type() == QEvent::WindowActivate) Send(WM_SETFOCUS);
  return QWidget::event(event);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SendSize();
}

void FrameWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  Send(WM_MOVE, 0, MAKELPARAM(x(), y()));
}

void FrameWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (stateToRestore_ && windowState() != *stateToRestore_) {
    const Qt::WindowStates state = *stateToRestore_;
    stateToRestore_.reset();
    setWindowState(state);
    return;
  }
  stateToRestore_.reset();
  // X11 reports no size change when a minimised window comes back, so every
  // change into or out of the minimised state is a size change of its own.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if (isMinimized() || (change->oldState() & Qt::WindowMinimized)) SendSize();
}

void FrameWidget::paintEvent(QPaintEvent*) {
  PlatformWindow* window = LiveWindow(hwnd_);
  if (!window) return;
  window->eraseRequested = false;
  Send(WM_ERASEBKGND);
  if (window->eraseRequested) {
    QPainter painter(this);
    // The class brush is the system window colour: a window's background, white by default.
    painter.fillRect(rect(), palette().color(QPalette::Base));
  }
  Send(WM_PAINT);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
  PlatformWindow* window = LiveWindow(hwnd_);
  if (window) Send(WM_CLOSE);
  // The close goes ahead only if the procedure destroyed the window.
  if (LiveWindow(hwnd_))
    event->ignore();
  else
    event->accept();
}
