"""Drives the built merchpane from outside, as a person would, against the demo site."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

PORT = 47613  # the origin the test build starts on
ORIGIN = f"http://127.0.0.1:{PORT}"
QUESTION = "你确定要退出商家客户端吗？"


def wait_for(condition, timeout=60, what="condition"):
    """Polls |condition| until it gives a true value; fails after |timeout| seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


def x(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=30).stdout


class Windows:
    @staticmethod
    def listing():
        """(id, pid, wm_class, title) of every managed window."""
        rows = []
        for line in x("wmctrl", "-lpx").splitlines():
            parts = line.split(None, 5)
            if len(parts) >= 5:
                title = parts[5] if len(parts) > 5 else ""  # after the client machine
                rows.append((parts[0], int(parts[2]), parts[3], title))
        return rows

    @staticmethod
    def geometry(window_id):
        for line in x("wmctrl", "-lG").splitlines():
            parts = line.split()
            if parts and int(parts[0], 16) == int(window_id, 16):
                return tuple(int(p) for p in parts[2:6])
        return None

    @staticmethod
    def prop(window_id, name):
        return x("xprop", "-id", window_id, name)

    @staticmethod
    def is_dialog(window_id):
        return "_NET_WM_WINDOW_TYPE_DIALOG" in Windows.prop(window_id, "_NET_WM_WINDOW_TYPE")

    @staticmethod
    def pixel(window_id, x_pos, y_pos):
        """The (r, g, b) a window shows at one point of its client area."""
        xwd = subprocess.run(["xwd", "-id", window_id, "-silent"], capture_output=True, timeout=30).stdout
        out = subprocess.run(["convert", "xwd:-", "-format", f"%[fx:int(255*p{{{x_pos},{y_pos}}}.r)],"
                              f"%[fx:int(255*p{{{x_pos},{y_pos}}}.g)],%[fx:int(255*p{{{x_pos},{y_pos}}}.b)]", "info:"],
                             input=xwd, capture_output=True, timeout=60).stdout.decode()
        try:
            return tuple(int(v) for v in out.strip().split(","))
        except ValueError:
            return None


class Client:
    """One run of merchpane with its own home, Documents and working directory."""

    def __init__(self, build_dir, scratch, login_page=None, account=None, executable=None):
        self.build_dir = build_dir
        self.executable = executable or os.path.join(build_dir, "merchpane")
        self.scratch = scratch
        self.home = os.path.join(scratch, "home")
        self.work = os.path.join(scratch, "work")
        self.stubs = os.path.join(scratch, "stubs")
        for d in (self.home, self.work, self.stubs):
            os.makedirs(d, exist_ok=True)
        self.server_log = os.path.join(scratch, "server.log")
        server_args = [os.path.join(build_dir, "merchant-demo"), str(PORT)]
        if login_page:
            server_args += ["--login-page", login_page]
        if account:
            server_args += ["--account", account]
        self.server = subprocess.Popen(server_args, stdout=open(self.server_log, "w"), stderr=subprocess.STDOUT)
        wait_for(lambda: "listening" in self.requests_text() or self.server.poll() is not None, 30, "the demo site")
        if self.server.poll() is not None:
            raise AssertionError(f"the demo site could not listen on 127.0.0.1:{PORT}")
        self.process = None

    def requests_text(self):
        with open(self.server_log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def requested(self, path_and_query):
        return f"GET {path_and_query}" in self.requests_text().splitlines()

    def environment(self):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   PATH=self.stubs + os.pathsep + env.get("PATH", ""), LANG="C.UTF-8")
        env.pop("XDG_RUNTIME_DIR", None)
        # An empty print service unless a test gives the program one of its own: never the machine's.
        env["CUPS_SERVER"] = getattr(self, "print_service", None) or os.path.join(self.home, "no-print-service.sock")
        return env

    def start(self):
        env = self.environment()
        self.process = subprocess.Popen([self.executable], cwd=self.work, env=env,
                                        stdout=open(os.path.join(self.scratch, "client.log"), "a"),
                                        stderr=subprocess.STDOUT)
        # The start page is asked for once the browser sits in the window.
        requests = self.requests_text().count("GET /member/login.jhtml?action=client")
        wait_for(lambda: self.requests_text().count("GET /member/login.jhtml?action=client") > requests, 90,
                 "the start page request")
        self.main_window = wait_for(self._main_window, 90, "the main window")
        return self

    def _main_window(self):
        for wid, pid, cls, title in Windows.listing():
            if pid == self.process.pid and cls == "merchpane.MERCHPANE" and title == "商家客户端":
                return wid
        return None

    def other_windows(self):
        return [w for w in Windows.listing() if w[1] == self.process.pid and w[0] != self.main_window]

    def wait_for_window(self, predicate, what, timeout=60):
        return wait_for(lambda: next((w for w in self.other_windows() if predicate(w)), None), timeout, what)

    def question_box(self):
        return self.wait_for_window(lambda w: w[3] == "商家客户端" and Windows.is_dialog(w[0]), "the exit question")

    def popup_windows(self):
        return [w for w in self.other_windows() if not Windows.is_dialog(w[0])]

    def keys(self, window_id, *keys):
        """Real key presses into |window_id| once the window manager has activated it."""
        x("xdotool", "windowactivate", "--sync", window_id)
        wait_for(lambda: int(x("xdotool", "getactivewindow").strip() or 0) == int(window_id, 16), 10,
                 "the window to be active")
        self.type_keys(*keys)

    @staticmethod
    def type_text(text):
        """Text typed character by character into whatever has the focus."""
        x("xdotool", "type", "--delay", "40", text)

    @staticmethod
    def type_keys(*keys):
        """Keys to whatever has the focus now (an open menu, say)."""
        for key in keys:
            x("xdotool", "key", "--clearmodifiers", key)

    @staticmethod
    def screenshot(path):
        xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, timeout=30).stdout
        subprocess.run(["convert", "xwd:-", path], input=xwd, timeout=60)

    def click(self, window_id, x_pos, y_pos, button=1):
        x("xdotool", "windowactivate", "--sync", window_id)
        x("xdotool", "mousemove", "--window", window_id, str(x_pos), str(y_pos))
        x("xdotool", "click", str(button))

    def visible_windows(self):
        """Every visible window of the client, menus included."""
        return x("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)).split()

    def open_menu(self, window_id, x_pos, y_pos):
        before = len(self.visible_windows())
        self.click(window_id, x_pos, y_pos, button=3)
        wait_for(lambda: len(self.visible_windows()) > before, 30, "the context menu")

    def close_window(self, window_id):
        x("wmctrl", "-i", "-c", window_id)

    def descendants(self):
        rows = [line.split(None, 2) for line in x("ps", "-e", "-o", "pid=,ppid=,comm=").splitlines()]
        children = {}
        for pid, ppid, comm in (r for r in rows if len(r) == 3):
            children.setdefault(int(ppid), []).append((int(pid), comm))
        found, todo = [], [self.process.pid]
        while todo:
            for pid, comm in children.get(todo.pop(), []):
                found.append((pid, comm))
                todo.append(pid)
        return found

    def exit_code(self, timeout=60):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.server.send_signal(signal.SIGTERM)
        self.server.wait()


class Scratch:
    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="merchpane-e2e-")
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
