// What a window handle stands for on Qt: a widget, and for class windows their procedure.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/win_types.h"

struct PlatformWindow {
  QPointer<QWidget> widget;
  WNDPROC proc = nullptr;  // null for windows the platform only adopted
  bool destroyed = false;
  bool eraseRequested = false;
};

struct PlatformModule {
  int argc = 0;
  char** argv = nullptr;
};

// Null for a handle that is stale or was never a window.
PlatformWindow* LiveWindow(HWND hwnd);
QWidget* WidgetOf(HWND hwnd);
// A handle for a widget the platform did not create (a browser view); it
// becomes stale when the widget goes.
HWND AdoptWidget(QWidget* widget);
// The class window owning |widget|, if it is one.
HWND HandleOf(QWidget* widget);
HWND RegisterWindow(QWidget* widget, WNDPROC proc);
void ForgetWindow(HWND hwnd);

// The icon and class name of a registered window class.
struct WindowClass {
  std::wstring name;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HBRUSH brush = 0;
};
const WindowClass* FindWindowClass(const wchar_t* name);

// Sets the X11 WM_CLASS of a native top-level window.
void SetX11WindowClass(QWidget* window, const std::string& instanceName, const std::string& className);
// From now on every top-level window of the program, whoever makes it, gets
// this class and icon; only the first call counts.
void ClaimApplicationWindows(const std::string& instanceName, const std::string& className, const class QIcon* icon);
