// Answers screen readers' questions about the page's tables in the browser process.
#pragma once

#include <memory>

class QAccessibleInterface;
class QDBusConnection;
class QDBusMessage;

namespace reader_tables {
class Grid;
}

// The table last read, with the time it was read: kept for the moment a reader takes over one move.
class TableMemory {
 public:
  TableMemory();
  ~TableMemory();
  TableMemory(const TableMemory&) = delete;
  TableMemory& operator=(const TableMemory&) = delete;

 private:
  friend bool AnswerTableQuestion(const QDBusMessage& message, const QDBusConnection& connection,
                                  TableMemory* memory);
  const reader_tables::Grid& Read(QAccessibleInterface* table);
  struct Held;
  std::unique_ptr<Held> held_;
};

// The toolkit's bridge sees no rows or columns in an engine table and follows the missing cell it gets for
// any coordinates: a reader asking for a cell's span (even a real one) or whether a cell is selected brings
// the program down, and every other table question is answered as if the table were empty. A table
// question about a page's table is answered here, from the table's rows and cells as the page lays them out
// (the spans the engine reports, one for an ordinary cell); out-of-range coordinates get what a browser
// answers them (0, -1, no object, false). Returns false, having sent nothing, for any other message.
bool AnswerTableQuestion(const QDBusMessage& message, const QDBusConnection& connection, TableMemory* memory);
