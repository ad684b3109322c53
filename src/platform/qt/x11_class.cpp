#include <QGuiApplication>
#include <vector>

#include "platform/qt/platform_window.h"

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SetX11WindowClass(QWidget* window, const std::string& instanceName, const std::string& className) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return;  // not on X11: the toolkit's own class stays
  std::vector<char> instance(instanceName.begin(), instanceName.end());
  std::vector<char> cls(className.begin(), className.end());
  instance.push_back('\0');
  cls.push_back('\0');
  XClassHint hint{instance.data(), cls.data()};
  XSetClassHint(x11->display(), static_cast<::Window>(window->winId()), &hint);
  XFlush(x11->display());
}
