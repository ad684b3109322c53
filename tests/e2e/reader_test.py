"""The built program under Debian's Orca, keys sent as a blind merchant sends them: where Orca goes."""
import os
import re
import signal
import subprocess

from desktop_test import HERE, PrivateAccessibilityBus
from e2e_test import Scenario
from harness import wait_for

FOCUS = re.compile(r"ORCA: Changing locusOfFocus from .* to \[(.*)\]\. Notify")


class OrcaReader:
    """Orca on the test's accessibility bus, with its own settings, speaking to no one; its debug log tells
    where its focus goes."""

    def __init__(self, bus, scratch):
        self.log = os.path.join(scratch, "orca.log")
        home = os.path.join(scratch, "orca-home")
        env = dict(bus.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"), LANG="C.UTF-8")
        env.pop("XDG_RUNTIME_DIR", None)
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "orca_logged.py"), self.log],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        wait_for(lambda: "SCRIPT MANAGER: Activated" in self.text(), 60, "Orca to start")

    def text(self):
        if not os.path.exists(self.log):
            return ""
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def foci(self):
        """Every place Orca's focus went, in order, as "role | name"."""
        return FOCUS.findall(self.text())

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


class OrcaReadsAPage(Scenario):
    login_page = "reader.html"

    def test_orca_reads_headings_and_a_table_in_browse_mode(self):
        with PrivateAccessibilityBus() as bus:
            c = bus.start(self.client)
            wait_for(lambda: c.requested("/ping?page=reader"), 60, "the page")
            orca = OrcaReader(bus, self.scratch)
            try:
                # Orca reads the program with its web support, as it reads a browser.
                wait_for(lambda: "toolkits.Chromium.script" in orca.text(), 30, "Orca's web script")
                c.click(c.main_window, 900, 500)  # into the page, below its text
                wait_for(lambda: "document web | 待发货订单" in orca.foci(), 30,
                         f"Orca on the page's document: {orca.foci()}")

                def press(key, where):
                    seen = len(orca.foci())
                    c.type_keys(key)
                    return wait_for(lambda: orca.foci()[seen:], 30, f"Orca to move on {key} ({where})")

                self.assertIn("heading | 待发货订单", press("h", "the heading"))
                self.assertIn("table column header | 订单号", press("t", "the table"))
                cells = []
                while "table cell | QD2024000002" not in cells and len(cells) < 8:
                    cells += [f for f in press("Down", "down the table") if f.startswith("table cell")]
                self.assertEqual(cells[:2], ["table cell | QD2024000001", "table cell | QD2024000002"],
                                 orca.foci())
                self.assertIsNone(c.process.poll(), "the program died under Orca")
            finally:
                orca.stop()
