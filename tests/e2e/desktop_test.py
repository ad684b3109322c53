"""The program on the merchant's desktop: what a screen reader finds in it."""
import os
import signal
import subprocess
import time

from e2e_test import Scenario
from harness import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))


class PrivateAccessibilityBus:
    """A session bus of the test's own, with the desktop's accessibility bus on it and a screen reader on."""

    def __enter__(self):
        # Each in a process group of its own: the services they start (the accessibility bus's own daemon, the
        # registry, settings) go with them.
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                       stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.address = self.daemon.stdout.readline().strip()
        self.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        wait_for(lambda: self.call("org.a11y.Bus.GetAddress").returncode == 0, 30, "the accessibility bus")
        self.call("org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:ScreenReaderEnabled",
                  "variant:boolean:true")
        return self

    def call(self, method, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               method, *args], env=self.env, capture_output=True, text=True, timeout=30)

    def start(self, client):
        """Starts |client| on this bus, as a program of the desktop the bus belongs to."""
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        try:
            return client.start()
        finally:
            del os.environ["DBUS_SESSION_BUS_ADDRESS"]

    def tree(self, app, *options):
        # Debian's own Python: the one the accessibility library is installed for.
        out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "a11y_tree.py"), app, *options], env=self.env,
                             capture_output=True, text=True, timeout=120)
        return out.stdout.splitlines()

    def __exit__(self, *exc):
        for process in (self.launcher, self.daemon):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()


class ScreenReader(Scenario):
    def test_a_screen_reader_reads_the_login_page(self):
        with PrivateAccessibilityBus() as bus:
            c = bus.start(self.client)
            wait_for(lambda: c.requested("/ping?page=login"), 60, "the start page")

            def page_read():
                lines = bus.tree("merchpane")
                names = [line.split(" ", 1)[1] for line in lines if " " in line]
                return lines if "heading|商家登录" in names and any(
                    n.endswith("|用户名") and n.startswith(("entry", "text")) for n in names) else None
            lines = wait_for(page_read, 90, "the page in the accessibility tree")
            top = [line.split(" ", 1)[1] for line in lines if line.startswith("1 ")]
            self.assertIn("frame|商家客户端", top)
            self.assertEqual([t for t in top if t.startswith("frame|")], ["frame|商家客户端"], lines[:20])
            self.assertIn("push button|登录", [line.split(" ", 1)[1] for line in lines])
            # A reader asking for all of an object's properties at once used to bring the program down, and
            # so did any program on the bus sending a call without the arguments it needs.
            asked = bus.tree("merchpane", "--ask-all", "--malformed")
            self.assertIn("asked all:", asked[0] if asked else "", asked[:3])
            malformed = [line for line in asked if line.startswith("malformed ")]
            self.assertEqual(len(malformed), 16, asked[:20])
            for line in malformed:
                self.assertTrue(line.endswith(("Error.InvalidArgs", "Error.NotSupported")), line)
            self.assertIsNone(c.process.poll(), "the program died under the screen reader")
            self.assertIn("heading|商家登录", [line.split(" ", 1)[1] for line in bus.tree("merchpane")])


class ScreenReaderTables(Scenario):
    login_page = "reader.html"

    # What a reader is answered about the page's tables, as a browser answers it. Every one of these questions
    # on a table used to bring the program down: a cell's span (real or out of range), whether a cell is
    # selected, and any table question asked of a cell.
    ANSWERS = {
        "table Table.Get(NRows)": "3",
        "table Table.Get(NColumns)": "3",
        "table Table.GetRowExtentAt(0,0)": "1",
        "table Table.GetColumnExtentAt(1,1)": "1",
        "table Table.GetRowExtentAt(5,5)": "0",
        "table Table.GetRowExtentAt(-1,-1)": "0",
        "table Table.GetColumnExtentAt(-1,-1)": "0",
        "table Table.IsSelected(0,0)": "false",
        "table Table.IsSelected(5,5)": "false",
        "table Table.GetAccessibleAt(1,1)": "object",
        "table Table.GetAccessibleAt(5,5)": "null",
        "table Table.GetIndexAt(1,1)": "4",
        "table Table.GetRowAtIndex(4)": "1",
        "table Table.GetColumnAtIndex(4)": "1",
        "table Table.GetColumnDescription(0)": "订单号",
        "table Table.GetColumnHeader(1)": "object",
        "table Table.GetRowColumnExtentsAtIndex(4)": "(true,1,1,1,1,false)",
        "table Table.GetRowColumnExtentsAtIndex(99)": "(false,-1,-1,-1,-1,false)",
        "second table Table.GetColumnExtentAt(0,0)": "2",
        "second table Table.GetColumnExtentAt(0,1)": "2",
        "second table Table.GetAccessibleAt(0,1)": "object",
        "second table Table.GetIndexAt(1,1)": "2",
        "cell Table.Get(NRows)": "org.freedesktop.DBus.Error.UnknownInterface",
        "cell Table.GetRowExtentAt(0,0)": "org.freedesktop.DBus.Error.UnknownInterface",
        "cell Table.GetAccessibleAt(0,0)": "org.freedesktop.DBus.Error.UnknownInterface",
    }

    def test_a_screen_reader_reads_a_table(self):
        self.maxDiff = None
        with PrivateAccessibilityBus() as bus:
            c = bus.start(self.client)
            wait_for(lambda: c.requested("/ping?page=reader"), 60, "the page")
            wait_for(lambda: "table cell|¥ 164.50" in " ".join(bus.tree("merchpane")), 90, "the tables in the tree")
            out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "a11y_table_calls.py"), "merchpane"],
                                 env=bus.env, capture_output=True, text=True, timeout=280, cwd=HERE)
            answers = dict(line.rsplit(": ", 1) for line in out.stdout.splitlines() if ": " in line)
            self.assertFalse([k for k, v in answers.items() if v.startswith("unanswered")], out.stdout[-500:])
            self.assertIsNone(c.process.poll(), "the program died under the screen reader")
            for kind in ("table", "row", "header", "cell", "second table"):
                self.assertIn(f"{kind} Table.GetRowExtentAt(0,0)", answers, out.stderr[-1000:])
            self.assertEqual({k: answers.get(k) for k in self.ANSWERS}, self.ANSWERS)


def pss_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        return sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))


class ReaderDay(Scenario):
    """The built program under a screen reader for a stretch of the merchant's work: memory stays put."""

    def hold_memory(self, last, seconds):
        with PrivateAccessibilityBus() as bus:
            c = bus.start(self.client)
            wait_for(lambda: c.requested("/ping?load=40"), 120, "the 40th step")
            early = pss_kib(c.process.pid)
            # The reader walks the pages as they change; the nodes it is shown are the live ones.
            deadline = time.monotonic() + seconds
            while not c.requested(f"/ping?load={last}"):
                self.assertLess(time.monotonic(), deadline, f"step {last} never came")
                self.assertIsNone(c.process.poll(), "the program died under the screen reader")
                tops = [line.split(" ", 1)[1] for line in bus.tree("merchpane") if line.startswith("1 ")]
                self.assertIn("frame|商家客户端", tops)
            late = pss_kib(c.process.pid)
            self.assertLessEqual(late, early * 1.5, f"PSS {early} KiB at step 40, {late} KiB at step {last}")


class ScreenReaderDay(ReaderDay):
    login_page = "loads.html"

    def test_a_day_of_loads_under_a_screen_reader_keeps_its_memory(self):
        """Order page after order page."""
        self.hold_memory(300, 240)


class ScreenReaderList(ReaderDay):
    login_page = "churn.html"

    def test_a_list_rewritten_under_a_screen_reader_keeps_its_memory(self):
        """One page whose order list is rewritten 2,000 times, as a poll refreshes it."""
        self.hold_memory(200, 240)
