"""The merchant's label rule, made in the print dialog, outlives the program: the built program, restarted."""
import glob
import os
import subprocess
import sys

from e2e_test import Scenario
from harness import Windows, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SHOTS = os.environ.get("MERCHPANE_SHOTS")


class PrivatePrintService:
    """The tests' own print service with its CUPS-PDF queues "label", "office" and "a4"."""

    def __init__(self, folder):
        self.folder = folder
        # The service's filters run as an unprivileged user: they must reach its folders.
        parent = os.path.dirname(folder)
        os.chmod(parent, os.stat(parent).st_mode | 0o755)
        self.process = subprocess.Popen([os.path.join(HERE, "..", "support", "private-cupsd"), folder],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        said = []
        for line in self.process.stdout:
            said.append(line)
            if "ready" in line:
                break
        if not any("ready" in line for line in said):
            raise AssertionError("the private print service did not start: " + "".join(said))
        self.socket = os.path.join(folder, "cups.sock")

    def printed(self):
        return sorted(glob.glob(os.path.join(self.folder, "out", "*.pdf")), key=os.path.getmtime)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def page_size(pdf):
    """The first page's size in points, rounded, as pdfinfo gives it; None while the file is not whole."""
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=60).stdout
    for line in out.splitlines():
        if line.startswith("Page size:"):
            parts = line.split()
            return round(float(parts[2])), round(float(parts[4]))
    return None


class LabelRuleAcrossRestarts(Scenario):
    # A label that prints itself as it opens, then an A4 sheet that does the same.
    login_page = "print-sheet.html?sheet=label&n=1&print&next=a4"

    def setUp(self):
        super().setUp()
        self.service = PrivatePrintService(os.path.join(self.scratch, "cups"))
        self.client.print_service = self.service.socket

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            print("printed:", [(pdf, page_size(pdf)) for pdf in self.service.printed()], file=sys.stderr)
            log = os.path.join(self.service.folder, "log", "error_log")
            if os.path.exists(log):
                with open(log, errors="replace") as f:
                    print("--- print service log (last lines)", *f.read().splitlines()[-15:], sep="\n", file=sys.stderr)
        super().tearDown()
        self.service.stop()

    def dialogs(self):
        return [w for w in self.client.other_windows() if Windows.is_dialog(w[0])]

    def shot(self, window_id, name):
        if SHOTS:
            xwd = subprocess.run(["xwd", "-id", window_id, "-silent"], capture_output=True, timeout=30).stdout
            subprocess.run(["convert", "xwd:-", os.path.join(SHOTS, name)], input=xwd, timeout=60)

    def labels(self):
        # 100 × 150 mm within a point: a queue rounds a paper of its own to whole points.
        def is_label(size):
            return size is not None and abs(size[0] - 283) <= 1 and abs(size[1] - 425) <= 1
        return [pdf for pdf in self.service.printed() if is_label(page_size(pdf))]

    def test_a_rule_made_in_the_dialog_survives_a_restart(self):
        c = self.client.start()
        # The label asks: the merchant picks the label queue, ticks "from now on" and prints.
        dialog = wait_for(lambda: next(iter(self.dialogs()), None), 90, "the label's print dialog")
        # The printer list has the keys; six fields on (copies, collate, pages, sides, colour) is the offer.
        c.keys(dialog[0], "l", "a", "b", "e", "l")
        c.type_keys(*(["Tab"] * 6), "space")
        self.shot(dialog[0], "print-dialog-e2e.png")
        c.type_keys("Return")
        wait_for(lambda: len(self.labels()) == 1, 120, "the first label in the label queue")
        rules = os.path.join(self.client.home, ".config", "merchpane", "print-rules.ini")
        wait_for(lambda: os.path.exists(rules), 30, "the rules file")
        self.assertIn("100x150=label", open(rules).read())
        # The A4 sheet after it asks; cancelled.
        sheet = wait_for(lambda: next(iter(self.dialogs()), None), 90, "the A4 sheet's print dialog")
        c.keys(sheet[0], "Escape")
        wait_for(lambda: not self.dialogs(), 30, "the dialog to go")
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()

        # Restarted: the label goes straight to its queue while no dialog is up; the A4 sheet still asks.
        c.start()
        sheet = wait_for(lambda: next(iter(self.dialogs()), None), 90, "the A4 sheet's print dialog")
        wait_for(lambda: len(self.labels()) == 2, 120, "the second label in the label queue")
        self.assertEqual(len(self.dialogs()), 1, self.dialogs())
        self.shot(sheet[0], "a4-dialog-e2e.png")
        c.keys(sheet[0], "Escape")
        wait_for(lambda: not self.dialogs(), 30, "the dialog to go")
        self.assertEqual(len(self.service.printed()), 2)
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()
