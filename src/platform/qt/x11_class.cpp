#include <QApplication>
#include <QIcon>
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
  // Kept on the window so that the class can be set again on a re-created native window.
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

namespace {

// Sets the class again on a native window the toolkit has just (re-)created.
void ReapplyX11WindowClass(QWidget* window) {
  const QString cls = window->property(kClassProperty).toString();
  if (!cls.isEmpty())
    SetX11WindowClass(window, window->property(kInstanceProperty).toString().toStdString(), cls.toStdString());
}

// Gives every top-level window of the program the application's class,
// dialogs and windows the engine makes included, and keeps it across re-creation.
class WindowClassKeeper : public QObject {
 public:
  WindowClassKeeper(std::string instance, std::string cls)
      : QObject(qApp), instance_(std::move(instance)), class_(std::move(cls)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::WinIdChange || type == QEvent::Show) && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow()) {
        if (widget->property(kClassProperty).toString().isEmpty())
          SetX11WindowClass(widget, instance_, class_);
        else if (type == QEvent::WinIdChange)
          ReapplyX11WindowClass(widget);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::string instance_;
  std::string class_;
};

}  // namespace

void ClaimApplicationWindows(const std::string& instanceName, const std::string& className, const QIcon* icon) {
  if (!qApp || qApp->property("windowClassClaimed").toBool()) return;
  qApp->setProperty("windowClassClaimed", true);
  qApp->installEventFilter(new WindowClassKeeper(instanceName, className));
  if (icon) QApplication::setWindowIcon(*icon);
}
