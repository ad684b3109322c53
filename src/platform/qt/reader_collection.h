// Finds a page's headings, tables and fields for a screen reader's structural navigation.
#pragma once

class QAccessibleInterface;
class QDBusConnection;
class QDBusMessage;

// Answers a Collection question about |document|, a page's document: GetMatches by role, in the page's
// order, as many as asked for. Questions about states, attributes or interfaces it cannot tell get no
// match; a question it does not know is refused. Always answers.
bool AnswerCollectionQuestion(QAccessibleInterface* document, const QDBusMessage& message,
                              const QDBusConnection& connection);
