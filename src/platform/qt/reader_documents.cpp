#include "platform/qt/reader_documents.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "platform/qt/reader_collection.h"

const char* PageToolkitName() { return "Chromium"; }
#include "platform/qt/reader_nodes.h"

namespace {

const char kDocument[] = "org.a11y.atspi.Document";
const char kCollection[] = "org.a11y.atspi.Collection";
constexpr int kMaxDepth = 64;

// A page's one-line text field, which the bridge reports as a bare text with no attributes: readers take
// that for a run of static text, move past it and never type into it. It is told as a browser tells it,
// an entry made of an input element; other fields are as the bridge tells them.
bool AnswerField(QAccessibleInterface* node, const QDBusMessage& message, const QDBusConnection& bus) {
  if (!node || node->role() != QAccessible::EditableText || !InWebPage(node)) return false;
  const QAccessible::State state = node->state();
  const QString member = message.member();
  if (member == QLatin1String("GetAttributes")) {
    const QMap<QString, QString> attributes{
        {QStringLiteral("tag"), state.multiLine ? QStringLiteral("textarea") : QStringLiteral("input")}};
    bus.send(message.createReply(QVariant::fromValue(attributes)));
    return true;
  }
  if (state.multiLine || state.passwordEdit) return false;
  constexpr int kEntryRole = 79;  // the accessibility bus's number for an entry
  if (member == QLatin1String("GetRole"))
    bus.send(message.createReply(uint(kEntryRole)));
  else if (member == QLatin1String("GetRoleName") || member == QLatin1String("GetLocalizedRoleName"))
    bus.send(message.createReply(QStringLiteral("entry")));
  else
    return false;
  return true;
}

// The address of the page shown: the view holding the document knows it.
QString Address(QAccessibleInterface* document) {
  QAccessibleInterface* node = document;
  for (int depth = 0; node && depth < kMaxDepth; ++depth, node = node->parent()) {
    for (QObject* object = node->object(); object; object = object->parent()) {
      const QVariant url = object->property("url");
      if (url.canConvert<QUrl>() && url.toUrl().isValid()) return url.toUrl().toString();
    }
  }
  return {};
}

}  // namespace

bool AnswerDocumentQuestion(const QDBusMessage& message, const QDBusConnection& connection) {
  QAccessibleInterface* node = ReaderNodeAt(message.path());
  const QString member = message.member();
  if (message.interface() == QLatin1String("org.a11y.atspi.Accessible") && AnswerField(node, message, connection))
    return true;
  if (!node || node->role() != QAccessible::WebDocument) return false;
  QAccessibleInterface* document = node;
  if (message.interface() == QLatin1String("org.a11y.atspi.Accessible") && member == QLatin1String("GetInterfaces")) {
    // What the bridge gives an engine document, and the two it lacks.
    connection.send(message.createReply(QStringList{
        QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Action"),
        QStringLiteral("org.a11y.atspi.Component"), QString::fromLatin1(kDocument), QString::fromLatin1(kCollection)}));
    return true;
  }
  if (message.interface() == QLatin1String(kCollection)) return AnswerCollectionQuestion(document, message, connection);
  if (message.interface() != QLatin1String(kDocument)) return false;
  const QString address = Address(document);
  const QMap<QString, QString> attributes{{QStringLiteral("DocURL"), address},
                                          {QStringLiteral("URI"), address},
                                          {QStringLiteral("MimeType"), QStringLiteral("text/html")}};
  if (member == QLatin1String("GetAttributeValue"))
    connection.send(message.createReply(attributes.value(message.arguments().value(0).toString())));
  else if (member == QLatin1String("GetAttributes"))
    connection.send(message.createReply(QVariant::fromValue(attributes)));
  else if (member == QLatin1String("GetLocale"))
    connection.send(message.createReply(QString()));
  else
    connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                             QStringLiteral("not a question a document answers")));
  return true;
}
