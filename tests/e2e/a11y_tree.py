"""Prints the accessibility tree of the program named on the command line, one "depth role|name" a line.

Run on the bus the program uses (DBUS_SESSION_BUS_ADDRESS); it finds the accessibility bus through it.
"""
import sys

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


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            walk(app, 0, out, [5000])
    print("\n".join(out))


if __name__ == "__main__":
    main()
