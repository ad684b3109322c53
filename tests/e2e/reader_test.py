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


class OrcaScenario(Scenario):
    """A page of the demo under Orca: a click into it, then keys, each to move Orca's focus where a reader of
    the page in a browser would have it."""

    page = None
    # (key, where Orca's focus goes), in order; a key is pressed again (up to 4 times) while its place is not
    # reached, as a merchant presses Down through text that stands between.
    route = []
    # What Orca says once the route is walked: it speaks after it has moved, so it is waited for.
    then_says = None

    def read(self):
        with PrivateAccessibilityBus() as bus:
            c = bus.start(self.client)
            wait_for(lambda: c.requested(f"/ping?page={self.page}"), 60, "the page")
            orca = OrcaReader(bus, self.scratch)
            try:
                # Orca reads the program with its web support, as it reads a browser.
                wait_for(lambda: "toolkits.Chromium.script" in orca.text(), 30, "Orca's web script")
                c.click(c.main_window, 900, 500)  # into the page, below its text
                wait_for(lambda: any(f.startswith("document web | ") for f in orca.foci()), 30,
                         f"Orca on the page's document: {orca.foci()}")
                for key, place in self.route:
                    for _ in range(4):
                        seen = len(orca.foci())
                        c.type_keys(key)
                        moved = wait_for(lambda: orca.foci()[seen:], 30, f"Orca to move on {key}: {orca.foci()}")
                        if place in moved:
                            break
                    self.assertIn(place, moved, f"{key} did not reach {place}: {orca.foci()}")
                if self.then_says:
                    wait_for(lambda: f"SPEECH OUTPUT: '{self.then_says}'" in orca.text(), 30,
                             f"Orca to say {self.then_says!r}")
                self.assertIsNone(c.process.poll(), "the program died under Orca")
                return orca
            finally:
                orca.stop()


class OrcaReadsAnOrderTable(OrcaScenario):
    login_page = "reader.html"
    page = "reader"
    route = [("h", "heading | 待发货订单"), ("t", "table column header | 订单号"),
             ("Down", "table cell | QD2024000001"), ("Down", "table cell | QD2024000002"),
             ("Up", "table cell | QD2024000001")]

    def test_orca_reads_the_heading_and_the_table_in_browse_mode(self):
        self.read()


class OrcaReadsTheLoginPage(OrcaScenario):
    page = "login"
    route = [("h", "heading | 商家登录"), ("Down", "entry | 用户名"), ("Down", "password text | 密码"),
             ("Up", "entry | 用户名")]

    def test_orca_reads_the_login_page_down_through_its_fields(self):
        self.read()


class OrcaTypesInAField(OrcaScenario):
    page = "login"
    route = [("Tab", "entry | 用户名")]
    then_says = "Focus mode"

    def test_orca_switches_to_focus_mode_in_a_field(self):
        self.read()
