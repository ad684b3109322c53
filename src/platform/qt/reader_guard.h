// Keeps screen readers' property queries from bringing the program down.
#pragma once

// The toolkit's accessibility bridge reads the arguments of every call it serves without looking whether
// they are there, in any Qt 6.4 program: a property query without its second argument, a child asked for
// without its index, a point without its coordinates, and a query for all of an object's properties at
// once (which it misreads even when well formed) bring the program down. Any program on the desktop's
// accessibility bus may send those. Whenever the bridge serves the bus, for the whole run, a guard stands
// in front of it: a call without the arguments it needs is refused as invalid, a whole-object query as
// not supported (readers then ask property by property), questions about a page's tables and document
// are answered by the program itself (reader_tables.h, reader_documents.h), the toolkit is named as the
// engine's, and everything else goes on to the bridge.
void GuardAccessibilityBus();
