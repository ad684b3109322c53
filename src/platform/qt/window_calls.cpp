// Window creation, destruction, messages and geometry.
#include <QApplication>
#include <QScreen>
#include <vector>

#include "platform/qt/frame_widget.h"
#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

namespace {

struct PendingMove {
  HWND hwnd;
  int x, y, cx, cy;
  UINT flags;
};

}  // namespace

struct PlatformDeferBatch {
  std::vector<PendingMove> moves;
};

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, HINSTANCE, void*) {
  const WindowClass* cls = FindWindowClass(className);
  // Without the toolkit (no display) there is nothing to create a window on.
  if (!cls || !qApp) return nullptr;
  QWidget* parentWidget = parent ? WidgetOf(parent) : nullptr;
  if (parent && !parentWidget) return nullptr;

  auto* widget = new FrameWidget(parentWidget, cls->proc);
  widget->setAttribute(Qt::WA_DeleteOnClose, false);
  if (windowName) widget->setWindowTitle(QString::fromWCharArray(windowName));
  if (cls->icon) widget->setWindowIcon(*reinterpret_cast<const QIcon*>(cls->icon));
  widget->move(x, y);
  widget->resize(width, height);
  if (!parentWidget) {
    const std::string instance = QCoreApplication::applicationName().toStdString();
    const std::string className = QString::fromStdWString(cls->name).toStdString();
    SetX11WindowClass(widget, instance, className);
    ClaimApplicationWindows(instance, className, reinterpret_cast<const QIcon*>(cls->icon));
  }
  if (style & WS_VISIBLE) widget->show();

  HWND hwnd = RegisterWindow(widget, cls->proc);
  widget->SetHandle(hwnd);
  if (cls->proc(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  PlatformWindow* window = LiveWindow(hwnd);
  if (!window) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND:
      window->eraseRequested = true;
      return 1;
    default:
      return 0;
  }
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* window = LiveWindow(hwnd);
  if (!window) return 0;
  if (window->proc) return window->proc(hwnd, msg, wParam, lParam);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

BOOL DestroyWindow(HWND hwnd) {
  PlatformWindow* window = LiveWindow(hwnd);
  if (!window) return 0;
  if (window->proc) window->proc(hwnd, WM_DESTROY, 0, 0);
  window->destroyed = true;
  QWidget* widget = window->widget;
  widget->hide();
  // The widget may be in the middle of one of its own event handlers.
  widget->deleteLater();
  return 1;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return 0;
  const bool wasVisible = widget->isVisible();
  if (cmdShow == SW_HIDE)
    widget->hide();
  else if (cmdShow == SW_SHOWMAXIMIZED)
    widget->showMaximized();
  else
    widget->show();  // a child shown takes no focus of its own
  return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget) return 0;
  widget->update();
  return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetOf(hwnd);
  if (!widget || !rect) {
    if (rect) *rect = RECT{};
    return 0;
  }
  *rect = RECT{0, 0, widget->width(), widget->height()};
  return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  PlatformWindow* window = LiveWindow(hwnd);
  if (!window) return 0;
  QWidget* widget = window->widget;
  // A top-level window's place belongs to the window manager while it is maximised.
  const bool managed = widget->isWindow() && (widget->isMaximized() || widget->isFullScreen());
  if (!managed) {
    if (!(flags & SWP_NOMOVE)) widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) widget->resize(std::max(cx, 0), std::max(cy, 0));
  }
  // Repositioning always tells a class window its size, as the default processing does.
  if (window->proc) static_cast<FrameWidget*>(widget)->SendSize();
  return 1;
}

HDWP BeginDeferWindowPos(int count) {
  auto* batch = new PlatformDeferBatch;
  batch->moves.reserve(static_cast<size_t>(std::max(count, 0)));
  return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!batch) return nullptr;
  batch->moves.push_back({hwnd, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  if (!batch) return 0;
  std::unique_ptr<PlatformDeferBatch> owned(batch);
  for (const PendingMove& m : owned->moves) SetWindowPos(m.hwnd, nullptr, m.x, m.y, m.cx, m.cy, m.flags);
  return 1;
}

HDC BeginPaint(HWND, PAINTSTRUCT* ps) {
  if (ps) *ps = PAINTSTRUCT{};
  return nullptr;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return 1; }

int GetSystemMetrics(int index) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  switch (index) {
    case SM_CXSCREEN: return screen->geometry().width();
    case SM_CYSCREEN: return screen->geometry().height();
    default: return 0;
  }
}
