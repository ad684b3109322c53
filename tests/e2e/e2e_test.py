"""End-to-end scenarios on the built program, each with its own home and working directory."""
import os
import stat
import sys
import unittest

from harness import PORT, QUESTION, Client, Scratch, Windows, wait_for

BUILD = os.environ.get("MERCHPANE_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))


def pattern(size):
    return bytes(((i * 31 + (i >> 8)) & 0xFF) for i in range(size))


class Scenario(unittest.TestCase):
    login_page = None
    account = None

    def setUp(self):
        self._scratch = Scratch()
        self.scratch = self._scratch.__enter__()
        self.client = Client(BUILD, self.scratch, self.login_page, self.account)

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.failures + result.errors):
            shot = os.path.join(BUILD, "e2e-" + self.id().split(".")[-2] + ".png")
            self.client.screenshot(shot)
            print("screen at failure:", shot, file=sys.stderr)
            print("windows:", Windows.listing(), "main:", getattr(self.client, "main_window", None),
                  "alive:", self.client.process and self.client.process.poll(), file=sys.stderr)
            for name in ("client.log", "server.log"):
                with open(os.path.join(self.scratch, name), errors="replace") as f:
                    print(f"--- {name} (last lines)", *f.read().splitlines()[-15:], sep="\n", file=sys.stderr)
        self.client.stop()
        self._scratch.__exit__(None, None, None)

    def start_on_page(self, name):
        """Starts the client and gives the loaded page the keyboard focus."""
        c = self.client.start()
        wait_for(lambda: c.requested(f"/ping?page={name}"), 60, "the page")
        c.click(c.main_window, 1000, 400)  # an empty spot of the page
        return c

    def answer_question(self, key):
        box = self.client.question_box()
        self.client.keys(box[0], key)
        wait_for(lambda: box not in self.client.other_windows(), 30, "the question to go")

    def answer_yes_and_expect_exit(self):
        box = self.client.question_box()
        self.client.keys(box[0], "Return")
        self.assertEqual(self.client.exit_code(), 0)

    def console_log(self):
        path = os.path.join(self.client.work, "console.log")
        return open(path, "rb").read() if os.path.exists(path) else b""


class StartAndClose(Scenario):
    def test_the_frame_opens_maximised_and_closes_only_after_yes(self):
        c = self.client.start()
        wait_for(lambda: c.requested("/ping?page=login"), 60, "the start page")
        self.assertTrue(c.requested("/member/login.jhtml?action=client"))

        self.assertIn('"merchpane", "MERCHPANE"', Windows.prop(c.main_window, "WM_CLASS"))
        wait_for(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in Windows.prop(c.main_window, "_NET_WM_STATE"), 30,
                 "the maximised state")
        # Every sub-process runs as the program itself.
        subprocesses = wait_for(c.descendants, 30, "sub-processes")
        self.assertEqual({comm for _, comm in subprocesses}, {"merchpane"})

        c.close_window(c.main_window)
        box = c.question_box()
        c.keys(box[0], "n")
        wait_for(lambda: box not in c.other_windows(), 30, "the question to go")
        self.assertIsNone(c.process.poll())
        self.assertIn(c.main_window, [w[0] for w in Windows.listing()])

        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class PopupOutlivesTheMainWindow(Scenario):
    login_page = "popup.html"

    def test_the_process_ends_with_the_last_window(self):
        c = self.start_on_page("popup")
        c.type_keys("Tab", "Return")  # the target=_blank link
        popup = c.wait_for_window(lambda w: not Windows.is_dialog(w[0]), "the popup window")
        wait_for(lambda: c.requested("/ping?page=home"), 60, "the popup's page")

        c.close_window(c.main_window)
        self.answer_question("Return")
        wait_for(lambda: c.main_window not in [w[0] for w in Windows.listing()], 30, "the main window to go")
        self.assertIsNone(c.process.poll())

        c.close_window(popup[0])
        self.answer_yes_and_expect_exit()


class ConsoleLog(Scenario):
    def test_two_runs_append_to_one_log(self):
        login = os.path.join(os.path.dirname(__file__), "..", "..", "demo", "pages", "login.html")
        line = next(n for n, text in enumerate(open(login, encoding="utf-8"), 1) if "console.info(" in text)
        record = "Message: 商家登录页已加载\r\nSource: {}/member/login.jhtml?action=client\r\nLine: {}\r\n" \
                 "-----------------------\r\n".format("http://127.0.0.1:47613", line).encode()
        for run in (1, 2):
            c = self.client.start()
            wait_for(lambda: self.console_log().count(record) == run, 60, f"run {run}'s record")
            c.close_window(c.main_window)
            self.answer_yes_and_expect_exit()
        self.assertEqual(self.console_log(), record + record)


class ExternalProtocol(Scenario):
    login_page = "errors.html"

    def test_only_spotify_links_reach_the_desktop(self):
        opened = os.path.join(self.scratch, "xdg-open.log")
        stub = os.path.join(self.client.stubs, "xdg-open")
        with open(stub, "w") as f:
            f.write(f'#!/bin/sh\necho "$@" >> "{opened}"\n')
        os.chmod(stub, os.stat(stub).st_mode | stat.S_IEXEC)

        c = self.start_on_page("errors")
        page_requests = c.requests_text().count("GET /member/login.jhtml")
        c.type_keys("Tab", "Tab", "Return")
        wait_for(lambda: os.path.exists(opened), 30, "the desktop to be asked")
        c.type_keys("Tab", "Return")  # the other scheme: never handed over
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()
        self.assertEqual(open(opened).read(), "spotify:track:demo\n")
        # Neither link loaded anything: the page was never asked for again.
        self.assertEqual(c.requests_text().count("GET /member/login.jhtml"), page_requests)


class HandsOnThePage(Scenario):
    login_page = "input.html"

    def test_view_source_from_the_menu_and_the_space_bar_alert(self):
        c = self.start_on_page("input")
        c.type_keys("space")
        # Titled by the page's origin, as Chromium titles a page's alert.
        alert = c.wait_for_window(lambda w: w[3] == f"127.0.0.1:{PORT} says", "the space-bar alert")
        c.keys(alert[0], "Return")
        wait_for(lambda: alert not in c.other_windows(), 30, "the alert to go")

        c.open_menu(c.main_window, 1000, 400)
        c.type_keys("Up", "Up", "Return")  # above the print settings, 查看源码
        source = c.wait_for_window(lambda w: (Windows.geometry(w[0]) or (0, 0, 0, 0))[2] > 600, "the source window")

        c.close_window(source[0])
        box = c.question_box()
        c.keys(box[0], "Return")
        wait_for(lambda: not any(w[0] == source[0] for w in c.other_windows()), 30, "the source window to close")
        self.assertIsNone(c.process.poll())
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


class Downloads(Scenario):
    login_page = "downloads.html"

    def test_a_chinese_named_file_lands_whole_in_documents(self):
        c = self.start_on_page("downloads")
        c.type_keys("Tab", "Return")
        dialog = c.wait_for_window(lambda w: "商家客户端" not in w[3], "the save dialog")
        c.keys(dialog[0], "Return")
        target = os.path.join(c.home, "Documents", "月度报表.xlsx")
        wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == 65536, 60, "the file")
        self.assertEqual(open(target, "rb").read(), pattern(65536))
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()

    def test_a_killed_run_leaves_nothing_after_the_next_start(self):
        c = self.start_on_page("downloads")
        c.type_keys("Tab", "Tab", "Return")  # the 32 MiB file
        c.wait_for_window(lambda w: "商家客户端" not in w[3], "the save dialog")
        documents = os.path.join(c.home, "Documents")
        # The file comes in, hidden, while the merchant thinks; the program is killed meanwhile.
        wait_for(lambda: any(n.startswith(".") for n in os.listdir(documents)), 60, "the partial download")
        c.process.kill()
        c.process.wait()
        self.assertTrue(any(n.startswith(".") for n in os.listdir(documents)))
        # What the engine itself writes before a download is offered, as a run killed then leaves it; and a
        # file of another program beside it.
        data = os.path.join(c.home, ".local/share")
        os.makedirs(data, exist_ok=True)
        for name in (".org.chromium.Chromium.Kx81Qa", "notes.txt"):
            with open(os.path.join(data, name), "wb") as f:
                f.write(b"x" * 65536)
        c.start()
        wait_for(lambda: not os.listdir(documents), 60, "what the killed run left to go")
        self.assertFalse(os.path.exists(os.path.join(data, ".org.chromium.Chromium.Kx81Qa")))
        self.assertTrue(os.path.exists(os.path.join(data, "notes.txt")))
        c.close_window(c.main_window)
        self.answer_yes_and_expect_exit()


if __name__ == "__main__":
    unittest.main()
