"""A merchant's ordinary day on the built program, and a start with no display at all."""
import os
import subprocess
import unittest

from e2e_test import BUILD, Scenario, pattern
from harness import Windows, wait_for, x

HEADER = (217, 72, 15)  # the demo's header colour


class ADayAtTheCounter(Scenario):
    account = "zhang:my pass"

    def step(self, what):
        self.current = what
        print("step:", what, flush=True)

    def run(self, result=None):
        self.current = "start"
        return super().run(result)

    def test_login_popup_download_minimise_delete_and_close(self):
        try:
            self.day()
        except AssertionError as failure:
            raise AssertionError(f"step '{self.current}': {failure}") from None

    def day(self):
        c = self.client
        self.step("log in with a password holding a space")
        c.start()
        wait_for(lambda: c.requested("/ping?page=login"), 60, "the login page")
        c.click(c.main_window, 1000, 400)
        c.type_keys("Tab")
        c.type_text("zhang")
        c.type_keys("Tab")
        c.type_text("my pass")
        c.type_keys("Return")
        wait_for(lambda: c.requested("/ping?page=home") or c.requested("/member/login.jhtml?action=client&error=1"),
                 60, "the answer to the login")
        self.assertTrue(c.requested("/ping?page=home"), "the password did not reach the service whole")

        self.step("open the payment popup")
        c.click(c.main_window, 1000, 300)
        c.type_keys("Tab", "Return")
        popup = wait_for(lambda: next(iter(c.popup_windows()), None), 60, "the payment popup")
        wait_for(lambda: c.requested("/ping?page=pay"), 60, "the payment page")
        self.assertIn('"MERCHPANE"', Windows.prop(popup[0], "WM_CLASS"))
        self.assertEqual(popup[3], "商家客户端")
        self.assertEqual(Windows.geometry(popup[0])[2:], (600, 400))

        self.step("close the popup")
        c.close_window(popup[0])
        self.answer_question("Return")
        wait_for(lambda: popup[0] not in [w[0] for w in Windows.listing()], 30, "the popup to go")
        self.assertIsNone(c.process.poll())

        self.step("download the report")
        c.click(c.main_window, 1000, 300)
        c.type_keys("Tab", "Tab", "Return")
        dialog = c.wait_for_window(lambda w: "商家客户端" not in w[3], "the save dialog")
        c.keys(dialog[0], "Return")
        target = os.path.join(c.home, "Documents", "月度报表.xlsx")
        wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == 65536, 60, "the report in Documents")
        self.assertEqual(open(target, "rb").read(), pattern(65536))

        self.step("minimise and restore")
        wait_for(lambda: Windows.pixel(c.main_window, 20, 20) == HEADER, 30, "the page before minimising")
        x("xdotool", "windowminimize", "--sync", c.main_window)
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" in Windows.prop(c.main_window, "_NET_WM_STATE"), 30, "minimised")
        x("wmctrl", "-i", "-a", c.main_window)
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in Windows.prop(c.main_window, "_NET_WM_STATE"), 30, "restored")
        wait_for(lambda: Windows.pixel(c.main_window, 20, 20) == HEADER, 30, "the page after restoring")

        self.step("delete a selection in a framed field from the menu")
        c.click(c.main_window, 250, 452)  # the note field, in a frame of its own
        c.type_keys("ctrl+a")
        c.open_menu(c.main_window, 250, 452)
        c.type_keys("Up", "Up", "Return")  # 删除, above the last item 全选
        wait_for(lambda: c.requested("/ping?note="), 30, "the note to be emptied")

        self.step("close the main window: No, then Yes")
        c.close_window(c.main_window)
        self.answer_question("n")
        self.assertIsNone(c.process.poll())
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class NoDisplay(unittest.TestCase):
    def test_says_so_on_one_line_and_exits_cleanly(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        run = subprocess.run([os.path.join(BUILD, "merchpane")], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn("no display could be opened", lines[0])


if __name__ == "__main__":
    unittest.main()
