#include "platform/qt/reader_tables.h"

#include <algorithm>
#include <cstddef>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QVariant>
#include <QList>
#include <QRect>
#include <QSet>
#include "platform/qt/reader_nodes.h"

namespace {

// A reader asks a dozen questions about a table for one move through it: the table is read once for them.
constexpr qint64 kFreshMs = 500;
const char kTable[] = "org.a11y.atspi.Table";
const char kProperties[] = "org.freedesktop.DBus.Properties";
const char kNoNode[] = "/org/a11y/atspi/null";
// How many rows and nodes a table is read for: a reader's question is answered from what a merchant's
// page holds, never by walking without end.
constexpr int kMaxRows = 5000;
constexpr int kMaxNodes = 100000;

struct Cell {
  QAccessible::Id id;
  QAccessible::Role role;
  int row;
  int column;
  int rows;
  int columns;
};

bool IsCell(QAccessible::Role role) {
  return role == QAccessible::Cell || role == QAccessible::ColumnHeader || role == QAccessible::RowHeader;
}

// Where a table's columns (or rows) start, once each: starts a shared border's width apart are one.
constexpr int kBorder = 3;
QList<int> Starts(QList<int> edges) {
  std::sort(edges.begin(), edges.end());
  QList<int> starts;
  for (int edge : edges) {
    if (starts.isEmpty() || edge > starts.last() + kBorder) starts.append(edge);
  }
  return starts;
}

// How many columns (or rows) a cell drawn from |from| to |to| covers: its own and every one starting inside it.
int Span(const QList<int>& starts, int from, int to) {
  const auto first = std::upper_bound(starts.begin(), starts.end(), from + kBorder);
  const auto last = std::lower_bound(starts.begin(), starts.end(), to - kBorder);
  return 1 + int(std::max<std::ptrdiff_t>(0, last - first));
}

}  // namespace

namespace reader_tables {

// The table's cells where the page lays them out: row by row, each cell in the first slot its row leaves
// free, covering the rows and columns it spans.
class Grid {
 public:
  explicit Grid(QAccessibleInterface* table) {
    QList<QAccessibleInterface*> rows;
    int budget = kMaxNodes;
    CollectRows(table, &rows, &budget);
    // Where the page draws its columns and rows begin: a cell spans the edges it covers. The engine reports
    // no spans of its own to the toolkit; a table not drawn has its cells one slot each.
    QList<QList<QAccessibleInterface*>> cellsByRow;
    QList<int> lefts;
    QList<int> tops;
    for (QAccessibleInterface* row : rows) {
      cellsByRow.append(QList<QAccessibleInterface*>());
      for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* node = row->child(i);
        if (!node || !IsCell(node->role())) continue;
        cellsByRow.last().append(node);
        lefts.append(node->rect().left());
        tops.append(node->rect().top());
      }
    }
    lefts = Starts(lefts);
    tops = Starts(tops);
    QSet<quint64> taken;
    for (int r = 0; r < cellsByRow.size(); ++r) {
      int column = 0;
      for (QAccessibleInterface* node : cellsByRow[r]) {
        while (taken.contains(Slot(r, column))) ++column;
        const QRect box = node->rect();
        const int down = Span(tops, box.top(), box.bottom());
        const int across = Span(lefts, box.left(), box.right());
        for (int y = r; y < r + down; ++y)
          for (int x = column; x < column + across; ++x) taken.insert(Slot(y, x));
        cells_.append({QAccessible::uniqueId(node), node->role(), r, column, down, across});
        row_count_ = qMax(row_count_, r + down);
        column_count_ = qMax(column_count_, column + across);
        column += across;
      }
    }
    row_count_ = qMax(row_count_, int(rows.size()));
  }

  int rowCount() const { return row_count_; }
  int columnCount() const { return column_count_; }

  // The index of the cell covering (row, column), or -1.
  int IndexAt(int row, int column) const {
    for (int i = 0; i < cells_.size(); ++i) {
      const Cell& c = cells_[i];
      if (row >= c.row && row < c.row + c.rows && column >= c.column && column < c.column + c.columns) return i;
    }
    return -1;
  }
  const Cell* At(int row, int column) const {
    const int i = IndexAt(row, column);
    return i < 0 ? nullptr : &cells_[i];
  }
  const Cell* AtIndex(int index) const { return index >= 0 && index < cells_.size() ? &cells_[index] : nullptr; }
  // The first cell of |role| in |column| (a column header) or in |row| (a row header).
  const Cell* Header(QAccessible::Role role, int row, int column) const {
    for (const Cell& c : cells_) {
      if (c.role != role) continue;
      if (row >= 0 && row >= c.row && row < c.row + c.rows) return &c;
      if (column >= 0 && column >= c.column && column < c.column + c.columns) return &c;
    }
    return nullptr;
  }

 private:
  static quint64 Slot(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

  // Rows inside the table, through row groups, never into a table nested in a cell.
  static void CollectRows(QAccessibleInterface* node, QList<QAccessibleInterface*>* rows, int* budget) {
    for (int i = 0; i < node->childCount() && rows->size() < kMaxRows && --*budget > 0; ++i) {
      QAccessibleInterface* child = node->child(i);
      if (!child) continue;
      const QAccessible::Role role = child->role();
      if (role == QAccessible::Row)
        rows->append(child);
      else if (role != QAccessible::Table && !IsCell(role))
        CollectRows(child, rows, budget);
    }
  }

  QList<Cell> cells_;
  int row_count_ = 0;
  int column_count_ = 0;
};

}  // namespace reader_tables

namespace {

using reader_tables::Grid;

// An object as the accessibility interfaces name one: its bus name and path, or the null object.
QVariant Reference(const QDBusConnection& connection, const Cell* cell) {
  QDBusArgument reference;
  reference.beginStructure();
  reference << connection.baseService()
            << QDBusObjectPath(cell ? ReaderNodePath(cell->id)
                                    : QString::fromLatin1(kNoNode));
  reference.endStructure();
  return QVariant::fromValue(reference);
}

QVariant Answer(const Grid& grid, const QString& member, const QVariantList& args, const QDBusConnection& bus) {
  const int a = args.value(0).toInt();
  const int b = args.value(1).toInt();
  if (member == QLatin1String("GetAccessibleAt")) {
    const Cell* c = grid.At(a, b);
    return Reference(bus, c);
  }
  if (member == QLatin1String("GetIndexAt")) return grid.IndexAt(a, b);
  if (member == QLatin1String("GetRowAtIndex")) return grid.AtIndex(a) ? grid.AtIndex(a)->row : -1;
  if (member == QLatin1String("GetColumnAtIndex")) return grid.AtIndex(a) ? grid.AtIndex(a)->column : -1;
  if (member == QLatin1String("GetRowExtentAt")) return grid.At(a, b) ? grid.At(a, b)->rows : 0;
  if (member == QLatin1String("GetColumnExtentAt")) return grid.At(a, b) ? grid.At(a, b)->columns : 0;
  if (member == QLatin1String("GetRowHeader") || member == QLatin1String("GetColumnHeader")) {
    const bool row = member == QLatin1String("GetRowHeader");
    const Cell* c = grid.Header(row ? QAccessible::RowHeader : QAccessible::ColumnHeader, row ? a : -1, row ? -1 : a);
    return Reference(bus, c);
  }
  if (member == QLatin1String("GetRowDescription") || member == QLatin1String("GetColumnDescription")) {
    const bool row = member == QLatin1String("GetRowDescription");
    const Cell* c = grid.Header(row ? QAccessible::RowHeader : QAccessible::ColumnHeader, row ? a : -1, row ? -1 : a);
    QAccessibleInterface* header = c ? QAccessible::accessibleInterface(c->id) : nullptr;
    return header ? header->text(QAccessible::Name) : QString();
  }
  return {};
}

// The toolkit's own views answer for their cells; a question about a cell they lack gets what a missing cell
// is answered, rather than the bridge following it.
bool AnswerMissingCell(QAccessibleTableInterface& table, const QDBusMessage& message, const QDBusConnection& bus) {
  const QString member = message.member();
  const int a = message.arguments().value(0).toInt();
  int row = a;
  int column = message.arguments().value(1).toInt();
  const bool byIndex = member == QLatin1String("GetRowColumnExtentsAtIndex");
  if (byIndex) {
    const int columns = table.columnCount();
    if (columns <= 0) return false;
    row = a / columns;
    column = a % columns;
  } else if (member != QLatin1String("GetRowExtentAt") && member != QLatin1String("GetColumnExtentAt") &&
             member != QLatin1String("IsSelected")) {
    return false;
  }
  QAccessibleInterface* cell = table.cellAt(row, column);
  if (cell && cell->tableCellInterface()) return false;
  if (byIndex)
    bus.send(message.createReply(QVariantList{false, -1, -1, -1, -1, false}));
  else
    bus.send(message.createReply(member == QLatin1String("IsSelected") ? QVariant(false) : QVariant(0)));
  return true;
}

}  // namespace

struct TableMemory::Held {
  QAccessible::Id table;
  QElapsedTimer age;
  Grid grid;
};

TableMemory::TableMemory() = default;
TableMemory::~TableMemory() = default;

const reader_tables::Grid& TableMemory::Read(QAccessibleInterface* table) {
  const QAccessible::Id id = QAccessible::uniqueId(table);
  if (!held_ || held_->table != id || held_->age.hasExpired(kFreshMs)) {
    held_.reset(new Held{id, QElapsedTimer(), Grid(table)});
    held_->age.start();
  }
  return held_->grid;
}

bool AnswerTableQuestion(const QDBusMessage& message, const QDBusConnection& connection, TableMemory* memory) {
  const bool property = message.interface() == QLatin1String(kProperties) &&
                        message.member() == QLatin1String("Get") &&
                        message.arguments().value(0).toString() == QLatin1String(kTable);
  if (message.interface() != QLatin1String(kTable) && !property) return false;
  if (property && message.arguments().size() < 2) return false;
  QAccessibleInterface* table = ReaderNodeAt(message.path());
  if (!table) return false;
  if (!table->tableInterface()) {
    // The bridge takes a cell for a table and reads the table it lacks.
    if (!table->tableCellInterface()) return false;
    connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                             QStringLiteral("a cell is not a table")));
    return true;
  }
  if (!InWebPage(table)) return AnswerMissingCell(*table->tableInterface(), message, connection);
  const Grid& grid = memory->Read(table);
  const QString member = property ? message.arguments().value(1).toString() : message.member();
  QDBusMessage reply;
  if (property) {
    if (member == QLatin1String("NRows"))
      reply = message.createReply(QVariant::fromValue(QDBusVariant(grid.rowCount())));
    else if (member == QLatin1String("NColumns"))
      reply = message.createReply(QVariant::fromValue(QDBusVariant(grid.columnCount())));
    else
      return false;  // caption, summary and selection counts the bridge answers soundly
  } else if (member == QLatin1String("IsSelected") || member == QLatin1String("IsRowSelected") ||
             member == QLatin1String("IsColumnSelected") || member.startsWith(QLatin1String("Add")) ||
             member.startsWith(QLatin1String("Remove"))) {
    // A page's table has no selection a reader can see or make.
    reply = message.createReply(false);
  } else if (member == QLatin1String("GetSelectedRows") || member == QLatin1String("GetSelectedColumns")) {
    reply = message.createReply(QVariant::fromValue(QList<int>()));
  } else if (member == QLatin1String("GetRowColumnExtentsAtIndex")) {
    const Cell* c = grid.AtIndex(message.arguments().value(0).toInt());
    reply = message.createReply(QVariantList{bool(c), c ? c->row : -1, c ? c->column : -1, c ? c->rows : -1,
                                             c ? c->columns : -1, false});
  } else {
    const QVariant answer = Answer(grid, member, message.arguments(), connection);
    if (!answer.isValid()) return false;
    reply = message.createReply(answer);
  }
  connection.send(reply);
  return true;
}
