#include <QGuiApplication>
#include <vector>

#include "platform/qt/platform_window.h"

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
constexpr char kInstanceProperty[] = "x11InstanceName";
constexpr char kClassProperty[] = "x11ClassName";
}  // namespace

void SetX11WindowClass(QWidget* window, const std::string& instanceName, const std::string& className) {
  // Kept on the window so that windows opened from it can belong to the same class.
  window->setProperty(kInstanceProperty, QString::fromStdString(instanceName));
  window->setProperty(kClassProperty, QString::fromStdString(className));
  if (!window->testAttribute(Qt::WA_WState_Created)) return;  // set again when the native window appears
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

void ShareWindowIdentity(const QWidget* from, QWidget* to) {
  if (!from || !to) return;
  to->setWindowTitle(from->windowTitle());
  to->setWindowIcon(from->windowIcon());
  const QString instance = from->property(kInstanceProperty).toString();
  const QString cls = from->property(kClassProperty).toString();
  if (!cls.isEmpty()) SetX11WindowClass(to, instance.toStdString(), cls.toStdString());
}

void ReapplyX11WindowClass(QWidget* window) {
  const QString cls = window->property(kClassProperty).toString();
  if (!cls.isEmpty())
    SetX11WindowClass(window, window->property(kInstanceProperty).toString().toStdString(), cls.toStdString());
}
