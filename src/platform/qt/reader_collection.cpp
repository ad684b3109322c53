/*
 * Answers a screen reader's search of a page by walking the document's accessible tree and
 * replying with references to the nodes that fit. The question's first argument is unpacked into a
 * rule, Collect walks the tree below the document testing nodes against it, and the nodes found go
 * back as pairs of bus name and object path. Roles are translated to the bus's numbers first,
 * since the rule carries them as a bit set over those numbers. Each path through the entry point
 * sends one reply.
 */
#include "platform/qt/reader_collection.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QStringList>

namespace {

struct NodeReference {
  QString bus;
  QDBusObjectPath path;
};

}  // namespace

// Has to stand at global scope, so the unnamed namespace is closed before it and reopened after.
Q_DECLARE_METATYPE(NodeReference)

namespace {

// Goes on the bus as the structure (so), bus name first; the order of the fields is part of the
// format.
QDBusArgument& operator<<(QDBusArgument& out, const NodeReference& node) {
  out.beginStructure();
  out << node.bus << node.path;
  out.endStructure();
  return out;
}

// Registering the type with QtDBus needs both directions, though references are only sent here.
const QDBusArgument& operator>>(const QDBusArgument& in, NodeReference& node) {
  in.beginStructure();
  in >> node.bus >> node.path;
  in.endStructure();
  return in;
}

const char kRuleSignature[] = "(aiia{ss}iaiiasib)uib";
constexpr int kMaxNodes = 100000;
// How a rule's set is matched, and the orders a reader may ask for, as the Collection interface numbers them.
enum Match { kAll = 1, kAny = 2, kNone = 3, kEmpty = 4 };
constexpr uint kReverseCanonical = 4;

// The accessibility bus's numbers of the roles the toolkit gives a page's nodes that readers navigate by.
int BusRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Heading: return 83;
    case QAccessible::Table: return 55;
    case QAccessible::Cell: return 56;
    case QAccessible::ColumnHeader: return 57;
    case QAccessible::RowHeader: return 58;
    case QAccessible::Row: return 90;
    case QAccessible::Link: return 88;
    case QAccessible::List: return 31;
    case QAccessible::ListItem: return 32;
    case QAccessible::Paragraph: return 73;
    case QAccessible::Button: return 43;
    case QAccessible::CheckBox: return 7;
    case QAccessible::RadioButton: return 44;
    case QAccessible::ComboBox: return 11;
    case QAccessible::EditableText: return 79;
    case QAccessible::Form: return 87;
    case QAccessible::Separator: return 50;
    case QAccessible::Graphic: return 27;
    // An unlisted role fits no rule that asks for roles, but passes one that excludes them
    // (kNone).
    default: return -1;
  }
}

struct Rule {
  QList<int> states;
  QMap<QString, QString> attributes;
  int attributeMatch = kAny;
  QList<int> roles;
  int roleMatch = kAny;
  QStringList interfaces;
  int interfaceMatch = kAll;
  bool invert = false;

  // The set is a run of 32-bit words, lowest role first: a heading, 83, is bit 19 of word 2. A set
  // too short to reach the role does not hold it.
  bool HasRole(int role) const {
    return role >= 0 && role / 32 < roles.size() && (uint(roles[role / 32]) >> (role % 32)) & 1u;
  }
  bool NoRoles() const {
    return std::all_of(roles.begin(), roles.end(), [](int bits) { return bits == 0; });
  }
  bool NoStates() const {
    return std::all_of(states.begin(), states.end(), [](int bits) { return bits == 0; });
  }

  bool Matches(QAccessibleInterface* node) const {
    const int role = BusRole(node->role());
    bool match = true;
    // An empty role set restricts nothing. A node has a single role, so kAll is taken like kAny:
    // one bit in common is enough.
    if (!NoRoles() && roleMatch != kEmpty) match = roleMatch == kNone ? !HasRole(role) : HasRole(role);
    // Nothing tells the program a page node's attributes or the rest of its interfaces: a rule asking for
    // them finds nothing, one excluding them holds.
    if (!attributes.isEmpty() && attributeMatch != kNone && attributeMatch != kEmpty) match = false;
    if (!interfaces.isEmpty() && interfaceMatch != kNone && interfaceMatch != kEmpty) match = false;
    return match != invert;
  }
};

void Collect(QAccessibleInterface* node, const Rule& rule, int count, QList<QAccessibleInterface*>* found,
             int* budget) {
  // The budget is shared by the whole recursion, so it bounds the nodes visited in total, not per
  // level.
  for (int i = 0; i < node->childCount() && --*budget > 0; ++i) {
    // A count of zero or less means no limit.
    if (count > 0 && found->size() >= count) return;
    QAccessibleInterface* child = node->child(i);
    if (!child) continue;
    // A node is added before its descendants, which gives page order; the starting document itself
    // is not tested.
    if (rule.Matches(child)) found->append(child);
    Collect(child, rule, count, found, budget);
  }
}

}  // namespace

bool AnswerCollectionQuestion(QAccessibleInterface* document, const QDBusMessage& message,
                              const QDBusConnection& connection) {
  // The signature is checked before anything is unpacked, because the reads below rely on exactly
  // these types in this order.
  if (message.member() != QLatin1String("GetMatches") || message.signature() != QLatin1String(kRuleSignature)) {
    connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                             QStringLiteral("the page's nodes are found by GetMatches")));
    return true;
  }
  Rule rule;
  int stateMatch = 0;
  const QDBusArgument in = message.arguments().value(0).value<QDBusArgument>();
  in.beginStructure();
  in >> rule.states >> stateMatch >> rule.attributes >> rule.attributeMatch >> rule.roles >> rule.roleMatch >>
      rule.interfaces >> rule.interfaceMatch >> rule.invert;
  in.endStructure();
  const uint order = message.arguments().value(1).toUInt();
  const int count = message.arguments().value(2).toInt();
  QList<QAccessibleInterface*> found;
  // States are not told apart here: a rule asking for some finds nothing rather than everything.
  if (rule.NoStates() || stateMatch == kNone || stateMatch == kEmpty) {
    int budget = kMaxNodes;
    // In reverse order the count cannot stop the walk: of five matches with a count of 2, the
    // reader is due the fifth and fourth, so all are collected, reversed and then cut.
    Collect(document, rule, order == kReverseCanonical ? 0 : count, &found, &budget);
  }
  if (order == kReverseCanonical) {
    std::reverse(found.begin(), found.end());
    if (count > 0 && found.size() > count) found.resize(count);
  }
  // Runs once, and before the first reply is built, as QtDBus cannot marshal the list until both
  // types are registered.
  static const bool registered = (qDBusRegisterMetaType<NodeReference>(),
                                  qDBusRegisterMetaType<QList<NodeReference>>(), true);
  Q_UNUSED(registered);
  QList<NodeReference> reply;
  for (QAccessibleInterface* node : found) {
    reply.append({connection.baseService(),
                  QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/") +
                                  QString::number(QAccessible::uniqueId(node)))});
  }
  connection.send(message.createReply(QVariant::fromValue(reply)));
  return true;
}
