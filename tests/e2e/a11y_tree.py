"""Prints the accessibility tree of the program named on the command line, one "depth role|name" a line;
with --ask-all, first asks the program's root for all its properties at once, as some readers do; with
--malformed, first sends its root calls that lack arguments, as any program on the bus may.

Run with Debian's Python (pyatspi) on the bus the program uses (DBUS_SESSION_BUS_ADDRESS); it finds the
accessibility bus through it.
"""
import sys

import dbus
import pyatspi


def walk(node, depth, out, budget):
    if node is None or budget[0] <= 0:
        return
    budget[0] -= 1
    try:
        out.append(f"{depth} {node.getRoleName()}|{node.name}")
        for i in range(min(node.childCount, 200)):
            walk(node.getChildAtIndex(i), depth + 1, out, budget)
    except Exception as error:  # a node that went while it was read
        out.append(f"{depth} gone|{type(error).__name__}")


# Calls without the arguments they need: (interface, member, signature, arguments).
MALFORMED = [
    (dbus.PROPERTIES_IFACE, "Get", "s", ["org.a11y.atspi.Accessible"]),
    (dbus.PROPERTIES_IFACE, "Get", "", []),
    (dbus.PROPERTIES_IFACE, "Set", "s", ["org.a11y.atspi.Accessible"]),
    (dbus.PROPERTIES_IFACE, "GetAll", "", []),
    ("org.a11y.atspi.Accessible", "GetChildAtIndex", "", []),
    ("org.a11y.atspi.Component", "GetAccessibleAtPoint", "", []),
    ("org.a11y.atspi.Component", "GetExtents", "", []),
    ("org.a11y.atspi.Text", "GetText", "i", [0]),
]


def app_object(app_name):
    """The program's root object on the accessibility bus."""
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(address)
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for name, path in registry.GetChildren(dbus_interface="org.a11y.atspi.Accessible"):
        app = bus.get_object(name, path)
        try:
            if app.Get("org.a11y.atspi.Accessible", "Name", dbus_interface=dbus.PROPERTIES_IFACE) == app_name:
                return app
        except dbus.DBusException:
            pass
    return None


def ask_all(app_name):
    """GetAll on the program's root object; prints how it was answered."""
    app = app_object(app_name)
    try:
        app.GetAll("org.a11y.atspi.Accessible", dbus_interface=dbus.PROPERTIES_IFACE, timeout=10)
        print("asked all: answered")
    except dbus.DBusException as error:
        print("asked all:", error.get_dbus_name())


def send_malformed(app_name):
    """Each malformed call to the program's root and to its window; prints how each was answered."""
    app = app_object(app_name)
    name, path = app.GetChildAtIndex(0, dbus_interface="org.a11y.atspi.Accessible")
    targets = [app, app._bus.get_object(name, path)]
    for target in targets:
        for interface, member, signature, args in MALFORMED:
            try:
                target.get_dbus_method(member, interface)(*args, signature=signature, timeout=10)
                print(f"malformed {member}({signature}): answered")
            except dbus.DBusException as error:
                print(f"malformed {member}({signature}):", error.get_dbus_name())


def main():
    if "--ask-all" in sys.argv:
        ask_all(sys.argv[1])
    if "--malformed" in sys.argv:
        send_malformed(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            walk(app, 0, out, [5000])
    print("\n".join(out))


if __name__ == "__main__":
    main()
