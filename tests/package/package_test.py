"""The .deb: what it holds, what it depends on, and the program it installs, run as a person would."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Client, Scratch, wait_for  # noqa: E402

BUILD = os.environ["MERCHPANE_BUILD"]
EXPECTED = {
    "./usr/bin/merchpane",
    "./usr/share/applications/merchpane.desktop",
    "./usr/share/metainfo/merchpane.metainfo.xml",
    "./usr/share/icons/hicolor/scalable/apps/merchpane.svg",
} | {f"./usr/share/icons/hicolor/{s}x{s}/apps/merchpane.png" for s in (16, 22, 24, 32, 48, 64, 128, 256)}


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="merchpane-deb-")
        subprocess.run(["cpack", "-G", "DEB", "-B", cls.out], cwd=BUILD, check=True, capture_output=True)
        cls.deb = next(os.path.join(cls.out, f) for f in os.listdir(cls.out) if f.endswith(".deb"))

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["rm", "-rf", cls.out])

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True).stdout.strip()

    def test_holds_exactly_the_program_its_menu_entry_icons_and_metadata(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], capture_output=True, text=True, check=True).stdout
        files = {line.split()[-1] for line in listing.splitlines() if not line.startswith("d")}
        self.assertEqual(files, EXPECTED)
        self.assertEqual(self.field("Package"), "merchpane")
        self.assertIn("libqt6webenginecore6", self.field("Depends"))
        self.assertIn("127.0.0.1:47613", self.field("Description"))

    def test_the_installed_program_opens_the_start_page_and_exits_after_the_question(self):
        with Scratch() as scratch:
            root = os.path.join(scratch, "root")
            subprocess.run(["dpkg", "-x", self.deb, root], check=True)
            client = Client(BUILD, scratch, executable=os.path.join(root, "usr", "bin", "merchpane"))
            try:
                client.start()
                wait_for(lambda: client.requested("/ping?page=login"), 60, "the start page")
                client.close_window(client.main_window)
                box = client.question_box()
                client.keys(box[0], "Return")
                self.assertEqual(client.exit_code(), 0)
            finally:
                client.stop()


if __name__ == "__main__":
    unittest.main()
