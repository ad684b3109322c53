#include "engine/qt/runtime/desktop_environment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QLibraryInfo>

#include "engine/core/input_method.h"

namespace engine {

namespace {

// The input-method modules the toolkit can load, by the names QT_IM_MODULE takes.
QStringList InstalledInputMethods() {
  QStringList names;
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforminputcontexts"));
  for (const QString& file : plugins.entryList(QDir::Files)) {
    if (file.contains(QLatin1String("ibus"))) names << QStringLiteral("ibus");
    if (file.contains(QLatin1String("fcitx"))) names << QStringLiteral("fcitx");
  }
  return names;
}

// One property of the desktop's accessibility status; false when there is no such bus or answer.
bool AccessibilityStatus(QDBusConnection& bus, const char* property) {
  QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property);
  // Asked of a running service only: the bus would otherwise start the desktop's accessibility service for
  // this question, and where that service then says accessibility is on, the toolkit serves every page's
  // tree for the whole run, a reader or not.
  get.setAutoStartService(false);
  // A desktop without the service answers at once; a hung one costs the start no more than this.
  const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace

void FollowDesktopInputMethod() {
  const QString module =
      InputMethodModule(qEnvironmentVariableIsSet("QT_IM_MODULE"), qEnvironmentVariable("GTK_IM_MODULE"),
                        qEnvironmentVariable("XMODIFIERS"), InstalledInputMethods());
  if (!module.isEmpty()) qputenv("QT_IM_MODULE", module.toLocal8Bit());
}

bool ExposePagesToScreenReaders() {
  if (qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) return true;
  bool on = qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0;
  if (!on) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    on = bus.isConnected() && (AccessibilityStatus(bus, "IsEnabled") || AccessibilityStatus(bus, "ScreenReaderEnabled"));
  }
  if (on) qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
  return on;
}

}  // namespace engine
