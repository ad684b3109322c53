// The toolkit's accessible nodes as a reader names them on the bus, and whether one is part of a page.
#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;

// The node a bridge path names, or null for the application's root and anything unknown.
QAccessibleInterface* ReaderNodeAt(const QString& path);

// The bus path a reader knows |id| by.
QString ReaderNodePath(QAccessible::Id id);

// Whether |node| lies in an engine page (its document is a web document), looked for a bounded way up.
bool InWebPage(QAccessibleInterface* node);
