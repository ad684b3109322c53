/*
 * Builds the two pieces of script by which the engine asks a page about its notifications. The
 * first wraps window.Notification, notes the title and tag of each one made through it, and
 * defines a lookup function under kQueryName; the second is an expression that calls that function
 * and yields true or false. Both take the name from the same constant, and the first has to have
 * run in the page before the second can answer true.
 */
#include "engine/qt/notifications/notification_hook_script.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace engine {

namespace {

// A name no page uses, under which the page's main frame answers the engine.
const char kQueryName[] = "__engineShowedNotification";

}  // namespace

QString NotificationHookSource() {
  // The one argument fills both places of %1, the guard at the top and the property defined at the
  // end, so a second run in the same window finds the function and returns instead of wrapping the
  // wrapper.
  return QStringLiteral(R"JS((function () {
  var Native = window.Notification;
  if (typeof Native !== 'function' || window.%1) return;
  var noted = [];
  // The page's own constructor, by its own name, with its statics (permission, requestPermission) and
  // prototype; each notification made is noted, the last few kept.
  var Noting = function Notification(title, options) {
    var made = new Native(title, options);
    noted.push({title: String(title), tag: options && options.tag != null ? String(options.tag) : ''});
    if (noted.length > 32) noted.shift();
    return made;
  };
  Noting.prototype = Native.prototype;
  Object.setPrototypeOf(Noting, Native);
  Object.defineProperty(window, 'Notification', {value: Noting, writable: true, configurable: true});
  Object.defineProperty(window, '%1', {value: function (title, tag) {
    for (var i = noted.length - 1; i >= 0; --i)
      if (noted[i].title === title && noted[i].tag === tag) return true;
    return false;
  }});
})();)JS")
      .arg(QLatin1String(kQueryName));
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
