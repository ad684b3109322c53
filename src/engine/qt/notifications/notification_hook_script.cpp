#include "engine/qt/notifications/notification_hook_script.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace engine {

namespace {

// A name no page uses, under which the page's main frame answers the engine.
const char kQueryName[] = "__engineShowedNotification";

}  // namespace

QString NotificationHookSource() {
  QFile file(QStringLiteral(":/engine/scripts/notifications/notification_hook.js"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll()) + QStringLiteral("('%1');").arg(QLatin1String(kQueryName));
}

// The compact JSON array serves as the argument list of apply(): title a"b with tag t becomes
// ["a\"b","t"], so quotes in page text cannot end the string early. An empty tag matches a
// notification made without one, which the hook notes as ''.
QString ShowedNotificationQuery(const QString& title, const QString& tag) {
  // JSON's string escapes are the script's own.
  const QByteArray arguments = QJsonDocument(QJsonArray{title, tag}).toJson(QJsonDocument::Compact);
  // Both values go in with one arg() call, which fills the places in a single pass: a title that
  // itself holds %1 or %2 stays as it is. The typeof test makes the answer false, not an error,
  // where the hook has not run.
  return QStringLiteral("typeof window.%1 === 'function' && window.%1.apply(null, %2)")
      .arg(QLatin1String(kQueryName), QString::fromUtf8(arguments));
}

}  // namespace engine
