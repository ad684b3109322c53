"""Pages that misbehave cannot hurt the merchant: the built program against the demo's hostile pages."""
import os
import stat

from e2e_test import Scenario
from harness import Windows, wait_for


def stub_opener(client, log):
    """A stand-in xdg-open, first on PATH, that counts hand-overs to the desktop."""
    stub = os.path.join(client.stubs, "xdg-open")
    with open(stub, "w") as f:
        f.write(f'#!/bin/sh\necho "$@" >> "{log}"\n')
    os.chmod(stub, os.stat(stub).st_mode | stat.S_IEXEC)


def lines(path):
    return open(path).read().splitlines() if os.path.exists(path) else []


class PopupsClosingUnderTheirDialogs(Scenario):
    login_page = "hostile.html"

    def close_under(self, tabs, kind, open_dialog):
        c = self.client
        c.click(c.main_window, 1000, 400)
        c.type_keys(*(["Tab"] * tabs), "Return")
        popup = wait_for(lambda: next(iter(c.popup_windows()), None), 60, f"the {kind} popup")
        wait_for(lambda: c.requested(f"/ping?closing={kind}"), 60, f"the {kind} popup's page")
        dialog = open_dialog(popup)
        # Under the menu and the dialogs the page runs on and asks to close; the question waits for them.
        if kind == "menu":
            wait_for(lambda: c.requested(f"/ping?closing=now-{kind}"), 30, f"the {kind} popup's own close")
            self.assertFalse(any(w[3] == "商家客户端" and Windows.is_dialog(w[0]) for w in c.other_windows()))
        c.keys(dialog, "Escape")
        self.answer_question("Return")
        wait_for(lambda: popup[0] not in [w[0] for w in Windows.listing()], 30, f"the {kind} popup to go")
        self.assertIsNone(c.process.poll(), f"the program died with the {kind} popup")

    def test_print_dialog_menu_and_save_dialog(self):
        c = self.start_on_page("hostile")

        def print_dialog(popup):
            return c.wait_for_window(lambda w: Windows.is_dialog(w[0]) and "商家客户端" not in w[3], "the print dialog")[0]

        def menu(popup):
            c.open_menu(popup[0], 200, 200)
            return popup[0]  # the open menu takes the keys

        def save_dialog(popup):
            return c.wait_for_window(lambda w: Windows.is_dialog(w[0]) and "商家客户端" not in w[3], "the save dialog")[0]

        self.close_under(1, "print", print_dialog)
        self.close_under(2, "menu", menu)
        self.close_under(3, "download", save_dialog)
        self.assertEqual(os.listdir(os.path.join(c.home, "Documents")) if os.path.isdir(
            os.path.join(c.home, "Documents")) else [], [])

        # The main window still answers.
        c.open_menu(c.main_window, 1000, 400)
        c.type_keys("Escape")
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class ProtocolStorm(Scenario):
    login_page = "storm.html"

    def test_one_hand_over_without_the_person_then_one_per_input(self):
        opened = os.path.join(self.scratch, "xdg-open.log")
        stub_opener(self.client, opened)
        c = self.client.start()
        wait_for(lambda: c.requested("/ping?storm=done"), 60, "the storm to end")
        # The person clicks the link: that input allows one more.
        c.click(c.main_window, 1000, 400)
        c.type_keys("Tab", "Return")
        wait_for(lambda: "spotify:track:clicked" in lines(opened), 30, "the clicked link's hand-over")
        c.type_keys("Tab", "Return")  # window.open('spotify:…')
        wait_for(lambda: "spotify:track:window" in lines(opened), 30, "the window's hand-over")
        self.assertEqual(len(lines(opened)), 3, lines(opened))
        self.assertEqual(c.popup_windows(), [], "window.open of a desktop link left a window behind")
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class LogOnAFifo(Scenario):
    def test_the_program_stays_responsive(self):
        os.mkfifo(os.path.join(self.client.work, "console.log"))
        c = self.client.start()
        wait_for(lambda: c.requested("/ping?page=login"), 60, "the login page and its console message")
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class PrintTrap(Scenario):
    """An ad that prints again from every afterprint cannot hold the merchant: the window still closes."""
    login_page = "print-trap.html"

    def test_the_window_closes_under_a_print_loop(self):
        c = self.client.start()
        wait_for(lambda: c.requested("/ping?page=print-trap"), 60, "the page")
        dialog = c.wait_for_window(lambda w: Windows.is_dialog(w[0]) and "商家客户端" not in w[3], "the ad's print dialog")
        c.close_window(c.main_window)
        # The print is cancelled and the window asks, as it always does.
        wait_for(lambda: dialog[0] not in [w[0] for w in Windows.listing()], 30, "the print dialog to go")
        self.answer_yes_and_expect_exit()
