/*
 * Maps bus paths to toolkit nodes and back through one prefix and a decimal id, and climbs parents
 * to tell page content.
 */
#include "platform/qt/reader_nodes.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

const char kNodePrefix[] = "/org/a11y/atspi/accessible/";
constexpr int kMaxDepth = 64;  // a merchant's page is never deeper; a broken parent chain ends here

}  // namespace

QAccessibleInterface* ReaderNodeAt(const QString& path) {
  if (!path.startsWith(QLatin1String(kNodePrefix))) return nullptr;
  bool ok = false;
  // sizeof counts the terminating null, hence the - 1; a tail that is no number, such as "root",
  // yields null.
  const uint id = path.mid(int(sizeof(kNodePrefix)) - 1).toUInt(&ok);
  return ok ? QAccessible::accessibleInterface(QAccessible::Id(id)) : nullptr;
}

QString ReaderNodePath(QAccessible::Id id) { return QLatin1String(kNodePrefix) + QString::number(id); }

bool InWebPage(QAccessibleInterface* node) {
  for (int depth = 0; node && depth < kMaxDepth; ++depth, node = node->parent()) {
    if (node->role() == QAccessible::WebDocument) return true;
  }
  return false;
}
