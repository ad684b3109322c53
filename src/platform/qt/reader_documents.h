// Presents a page's document to screen readers as a browser's web document.
#pragma once

class QDBusConnection;
class QDBusMessage;

// Readers read a web document in browse mode only when it answers as one: its address (the Document
// interface) and a way to find its headings, tables and fields (the Collection interface). The toolkit's
// bridge gives the engine's document neither, and tells a one-line text field as bare text, which readers
// pass by. For a page's document node this answers the interfaces it has, the Document questions and
// Collection's matches; for a page's text field, its role and element. Returns false, having sent nothing,
// otherwise.
bool AnswerDocumentQuestion(const QDBusMessage& message, const QDBusConnection& connection);

// The name readers know the page's toolkit by: the engine's, so that they read pages with their web support.
const char* PageToolkitName();
