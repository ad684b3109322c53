// Keeps screen readers' property queries from bringing the program down.
#pragma once

// The toolkit's accessibility bridge reads a second argument of every property query, and a reader asking
// for all properties of an object at once (a one-argument GetAll) crashes it, in any Qt 6.4 program. Once
// the bridge serves the accessibility bus, a guard stands in front of it: such queries are answered "not
// supported", and readers then ask property by property, which the bridge answers. Watches for the
// bridge for a minute.
void GuardAccessibilityBus();
