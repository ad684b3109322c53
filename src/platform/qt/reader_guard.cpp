#include "platform/qt/reader_guard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

namespace {

// The bridge's own connection to the accessibility bus and the tree it serves there, as the toolkit names them.
const char kBridgeConnection[] = "a11y";
const char kAccessibleTree[] = "/org/a11y/atspi/accessible";
constexpr int kWatchStepMs = 250;
constexpr int kWatchSteps = 240;  // a minute

// Stands in front of the bridge: refuses whole-object queries, hands everything else on.
class QueryGuard : public QDBusVirtualObject {
 public:
  explicit QueryGuard(QDBusVirtualObject* bridge) : QDBusVirtualObject(QCoreApplication::instance()), bridge_(bridge) {}

  QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        message.member() == QLatin1String("GetAll")) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                               QStringLiteral("properties are read one at a time")));
      return true;
    }
    return bridge_ && bridge_->handleMessage(message, connection);
  }

 private:
  QPointer<QDBusVirtualObject> bridge_;
};

bool Guard() {
  QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
  if (!bus.isConnected()) return false;
  auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(QString::fromLatin1(kAccessibleTree)));
  if (!bridge) return false;
  if (dynamic_cast<QueryGuard*>(bridge)) return true;
  auto* guard = new QueryGuard(bridge);
  bus.unregisterObject(QString::fromLatin1(kAccessibleTree));
  if (!bus.registerVirtualObject(QString::fromLatin1(kAccessibleTree), guard, QDBusConnection::SubPath)) {
    // Put the bridge back as it was rather than leave the reader with nothing.
    bus.registerVirtualObject(QString::fromLatin1(kAccessibleTree), bridge, QDBusConnection::SubPath);
    delete guard;
    return false;
  }
  return true;
}

}  // namespace

void GuardAccessibilityBus() {
  if (Guard()) return;
  auto* watch = new QTimer(QCoreApplication::instance());
  watch->setInterval(kWatchStepMs);
  QObject::connect(watch, &QTimer::timeout, watch, [watch, steps = 0]() mutable {
    if (Guard() || ++steps >= kWatchSteps) watch->deleteLater();
  });
  watch->start();
}
