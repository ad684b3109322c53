"""Asks the tables of the program named on the command line every question of the accessibility Table and
TableCell interfaces, with real and out-of-range arguments, on the table, a row and a cell, as screen readers
do when they read a table. Prints one "node method(arguments): answer" a line; stops at the first call left
unanswered (the program gone).

Run with Debian's Python on the bus the program uses (DBUS_SESSION_BUS_ADDRESS), as a11y_tree.py is.
"""
import sys

import dbus

from a11y_tree import app_object

ACCESSIBLE = "org.a11y.atspi.Accessible"
TABLE = "org.a11y.atspi.Table"
CELL = "org.a11y.atspi.TableCell"

PAIRS = [(0, 0), (0, 1), (1, 1), (5, 5), (-1, -1), (0, -1)]
INDICES = [0, 1, 4, 99, -1]

# (interface, member, signature, list of argument lists); properties are asked with Properties.Get.
CALLS = [
    (TABLE, "GetAccessibleAt", "ii", PAIRS),
    (TABLE, "GetIndexAt", "ii", PAIRS),
    (TABLE, "GetRowAtIndex", "i", [[i] for i in INDICES]),
    (TABLE, "GetColumnAtIndex", "i", [[i] for i in INDICES]),
    (TABLE, "GetRowDescription", "i", [[i] for i in INDICES]),
    (TABLE, "GetColumnDescription", "i", [[i] for i in INDICES]),
    (TABLE, "GetRowExtentAt", "ii", PAIRS),
    (TABLE, "GetColumnExtentAt", "ii", PAIRS),
    (TABLE, "GetRowHeader", "i", [[i] for i in INDICES]),
    (TABLE, "GetColumnHeader", "i", [[i] for i in INDICES]),
    (TABLE, "GetSelectedRows", "", [[]]),
    (TABLE, "GetSelectedColumns", "", [[]]),
    (TABLE, "IsRowSelected", "i", [[i] for i in INDICES]),
    (TABLE, "IsColumnSelected", "i", [[i] for i in INDICES]),
    (TABLE, "IsSelected", "ii", PAIRS),
    (TABLE, "AddRowSelection", "i", [[i] for i in INDICES]),
    (TABLE, "AddColumnSelection", "i", [[i] for i in INDICES]),
    (TABLE, "RemoveRowSelection", "i", [[i] for i in INDICES]),
    (TABLE, "RemoveColumnSelection", "i", [[i] for i in INDICES]),
    (TABLE, "GetRowColumnExtentsAtIndex", "i", [[i] for i in INDICES]),
    (CELL, "GetRowHeaderCells", "", [[]]),
    (CELL, "GetColumnHeaderCells", "", [[]]),
    (CELL, "GetRowColumnSpan", "", [[]]),
]
PROPERTIES = {
    TABLE: ["NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"],
    CELL: ["ColumnSpan", "RowSpan", "Position", "Table"],
}


# The nodes asked, by their role's number on the bus: the order table, its first row, header and cell, and
# the second table, whose first cell spans two columns.
ROLES = {"table": 55, "row": 90, "header": 57, "cell": 56}


def find(bus, node, found, budget):
    """The page's nodes of interest, depth first: the first of each role, every table."""
    if budget[0] <= 0:
        return
    budget[0] -= 1
    role = int(node.GetRole(dbus_interface=ACCESSIBLE, timeout=10))
    for kind, number in ROLES.items():
        if role == number:
            found.setdefault(kind, []).append(node)
    count = node.Get(ACCESSIBLE, "ChildCount", dbus_interface=dbus.PROPERTIES_IFACE, timeout=10)
    for i in range(min(int(count), 200)):
        child_name, child_path = node.GetChildAtIndex(i, dbus_interface=ACCESSIBLE, timeout=10)
        find(bus, bus.get_object(child_name, child_path), found, budget)


def show(value):
    if isinstance(value, dbus.Struct) and len(value) == 2 and isinstance(value[1], dbus.ObjectPath):
        return "null" if value[1] == "/org/a11y/atspi/null" else "object"
    if isinstance(value, (list, tuple)):
        return "(" + ",".join(show(v) for v in value) + ")"
    if isinstance(value, dbus.Boolean):
        return "true" if value else "false"
    return str(value)


def ask(node, interface, member, signature, args):
    try:
        if member == "Get":
            value = node.Get(interface, args[0], dbus_interface=dbus.PROPERTIES_IFACE, timeout=10)
            if isinstance(value, dbus.Struct) and len(value) == 2 and isinstance(value[1], dbus.ObjectPath):
                return show(value)
        else:
            value = node.get_dbus_method(member, interface)(*args, signature=signature, timeout=10)
        return show(value)
    except dbus.DBusException as error:
        name = error.get_dbus_name()
        if name == "org.freedesktop.DBus.Error.NoReply" or name.endswith(("NoReply", "ServiceUnknown")):
            raise
        return name


def main():
    skip = set()
    if "--skip" in sys.argv:  # calls known to end the program, to learn what the others answer
        with open(sys.argv[sys.argv.index("--skip") + 1], encoding="utf-8") as f:
            skip = set(f.read().splitlines())
    app = app_object(sys.argv[1])
    found = {}
    find(app._bus, app, found, [3000])
    nodes = [(kind, found[kind][0]) for kind in ("table", "row", "header", "cell") if kind in found]
    nodes += [("second table", table) for table in found.get("table", [])[1:2]]
    for kind, node in nodes:
        questions = [(i, "Get", "ss", [p]) for i in PROPERTIES for p in PROPERTIES[i]]
        questions += [(i, m, s, a) for i, m, s, cases in CALLS for a in cases]
        for interface, member, signature, args in questions:
            label = f"{kind} {interface.rsplit('.', 1)[1]}.{member}({','.join(str(a) for a in args)})"
            if label in skip:
                continue
            try:
                print(f"{label}: {ask(node, interface, member, signature, args)}", flush=True)
            except dbus.DBusException as error:
                print(f"{label}: unanswered {error.get_dbus_name()}", flush=True)
                return


if __name__ == "__main__":
    main()
