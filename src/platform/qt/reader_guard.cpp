#include "platform/qt/reader_guard.h"

#include "platform/qt/reader_documents.h"
#include "platform/qt/reader_tables.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QDBusVariant>

namespace {

// The bridge's own connection to the accessibility bus and the tree it serves there, as the toolkit names them.
const char kBridgeConnection[] = "a11y";
const char kAccessibleTree[] = "/org/a11y/atspi/accessible";
// After the program starts and each time accessibility is turned on, until the bridge is guarded: it
// serves the bus a moment after it is turned on, once for the run.
constexpr int kLookStepMs = 250;
constexpr int kLookSteps = 240;  // a minute

// The arguments each call the bridge serves begins with, as the accessibility interfaces define them.
struct Call {
  const char* interface;
  const char* member;
  const char* signature;
};
constexpr Call kCalls[] = {
    {"org.freedesktop.DBus.Properties", "Get", "ss"},
    {"org.freedesktop.DBus.Properties", "Set", "ssv"},
    {"org.a11y.atspi.Accessible", "GetChildAtIndex", "i"},
    {"org.a11y.atspi.Application", "GetLocale", "u"},
    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "SetExtents", "iiiiu"},
    {"org.a11y.atspi.Component", "SetPosition", "iiu"},
    {"org.a11y.atspi.Component", "SetSize", "ii"},
    {"org.a11y.atspi.Action", "GetDescription", "i"},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetLocalizedName", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
    {"org.a11y.atspi.Action", "DoAction", "i"},
    {"org.a11y.atspi.Text", "GetTextAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextBeforeOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAfterOffset", "iu"},
    {"org.a11y.atspi.Text", "GetStringAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetCharacterAtOffset", "i"},
    {"org.a11y.atspi.Text", "GetText", "ii"},
    {"org.a11y.atspi.Text", "SetCaretOffset", "i"},
    {"org.a11y.atspi.Text", "GetAttributeValue", "is"},
    {"org.a11y.atspi.Text", "GetAttributes", "i"},
    {"org.a11y.atspi.Text", "GetAttributeRun", "ib"},
    {"org.a11y.atspi.Text", "GetCharacterExtents", "iu"},
    {"org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu"},
    {"org.a11y.atspi.Text", "GetSelection", "i"},
    {"org.a11y.atspi.Text", "AddSelection", "ii"},
    {"org.a11y.atspi.Text", "RemoveSelection", "i"},
    {"org.a11y.atspi.Text", "SetSelection", "iii"},
    {"org.a11y.atspi.Text", "GetRangeExtents", "iiu"},
    {"org.a11y.atspi.Text", "GetBoundedRanges", "iiiiuuu"},
    {"org.a11y.atspi.Text", "ScrollSubstringTo", "iiu"},
    {"org.a11y.atspi.Text", "ScrollSubstringToPoint", "iiuii"},
    {"org.a11y.atspi.EditableText", "SetTextContents", "s"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "CopyText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "PasteText", "i"},
    {"org.a11y.atspi.Value", "SetCurrentValue", "d"},
    {"org.a11y.atspi.Table", "GetAccessibleAt", "ii"},
    {"org.a11y.atspi.Table", "GetIndexAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetColumnAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetRowDescription", "i"},
    {"org.a11y.atspi.Table", "GetColumnDescription", "i"},
    {"org.a11y.atspi.Table", "GetRowExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetColumnExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowHeader", "i"},
    {"org.a11y.atspi.Table", "GetColumnHeader", "i"},
    {"org.a11y.atspi.Table", "IsRowSelected", "i"},
    {"org.a11y.atspi.Table", "IsColumnSelected", "i"},
    {"org.a11y.atspi.Table", "IsSelected", "ii"},
    {"org.a11y.atspi.Table", "AddRowSelection", "i"},
    {"org.a11y.atspi.Table", "AddColumnSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveRowSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveColumnSelection", "i"},
    {"org.a11y.atspi.Table", "GetRowColumnExtentsAtIndex", "i"},
};

// Whether the bridge can read |message| safely: a call it knows carries at least the arguments the
// interface gives it, of their types; one it does not know it answers without reading any.
bool WellFormed(const QDBusMessage& message) {
  const QString signature = message.signature();
  for (const Call& call : kCalls) {
    if (message.member() == QLatin1String(call.member) && message.interface() == QLatin1String(call.interface))
      return signature.startsWith(QLatin1String(call.signature));
  }
  return true;
}

// Stands in front of the bridge: refuses whole-object queries and calls it would misread, answers the page's
// tables itself, hands everything else on.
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
    if (!WellFormed(message)) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                               QStringLiteral("the call lacks arguments it needs")));
      return true;
    }
    // Readers choose how to read an application by its toolkit's name: what it shows is the engine's pages.
    if (message.member() == QLatin1String("Get") &&
        message.arguments().value(0).toString() == QLatin1String("org.a11y.atspi.Application") &&
        message.arguments().value(1).toString() == QLatin1String("ToolkitName")) {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QString::fromLatin1(PageToolkitName())))));
      return true;
    }
    if (AnswerTableQuestion(message, connection, &tables_) || AnswerDocumentQuestion(message, connection))
      return true;
    return bridge_ && bridge_->handleMessage(message, connection);
  }

 private:
  QPointer<QDBusVirtualObject> bridge_;
  TableMemory tables_;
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

// Guards the bridge now if it is there, else looks for it for a while.
void GuardSoon() {
  static QPointer<QTimer> looking;
  if (Guard() || looking) return;
  looking = new QTimer(QCoreApplication::instance());
  looking->setInterval(kLookStepMs);
  QObject::connect(looking, &QTimer::timeout, looking, [timer = looking.data(), steps = 0]() mutable {
    if (Guard() || ++steps == kLookSteps) timer->deleteLater();
  });
  looking->start();
}

// The toolkit tells when a reader turns accessibility on; the bridge serves the bus right after.
class TurnedOn : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QTimer::singleShot(0, QCoreApplication::instance(), GuardSoon);
  }
};

}  // namespace

void GuardAccessibilityBus() {
  static TurnedOn turnedOn;
  QAccessible::installActivationObserver(&turnedOn);
  GuardSoon();
}
