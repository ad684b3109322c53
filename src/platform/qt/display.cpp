#include "platform/qt/display.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <X11/Xlib.h>

std::string DisplayProblem() {
  // Only an X11-only choice can be checked cheaply; other platforms are the toolkit's to judge.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "xcb" && !platform.startsWith("xcb:")) return {};
  if (platform.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) return {};

  const QByteArray name = qgetenv("DISPLAY");
  if (name.isEmpty()) return "no display could be opened: DISPLAY is not set";
  Display* display = XOpenDisplay(name.constData());
  if (!display) return "no display could be opened at DISPLAY=" + name.toStdString();
  XCloseDisplay(display);
  return {};
}
