#!/usr/bin/env python3
"""Start-up time, memory and console-log throughput, side by side.

Run after ./test has built build/ (the test build starts on 127.0.0.1:47613):
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/run_bench.py [--runs 7]
It starts openbox when no window manager runs: every real desktop has one.

Start-up: exec -> the start page's own callback to the local server.
Memory: summed PSS and private memory of the whole process tree once the page has called back. PSS shares
the engine's library pages with every other engine process on the machine; private memory is the tree's alone.
Compared: merchpane (the path it chooses), merchpane on the GL path, the bare
Qt WebEngine view (bench/bare_view.cpp, the floor) with defaults and on the
software path, and Chromium --app when it is installed; repetitions alternate.
Close: Yes to the exit question -> the process has exited.
Popup: the page's window.open -> the popup's page called back.
Day: 300 navigations and 30 popups opened and closed, in merchpane and the bare view; PSS and processes.
Console: a page logs N messages in a loop; every record must arrive whole.
Poll: a page asking the service every 2 s, minimised for 7 minutes: polls in each minute (30 is the full pace).
Print: an 800-order list (about 20 pages) printed to a PDF file: print() -> the dialog, the dialog's answer ->
the file complete, and its size; beside Chromium's headless --print-to-pdf of the same page when installed.
Queue: the same list to a CUPS-PDF queue of the bench's own: the answer -> the queue's PDF complete, spool and
output sizes; beside Chromium --kiosk-printing when installed.
Sizes (--only sizes [--sizes 12000]): order lists of 800 to 80,000 orders printed from a frame while another window
polls every second: print() -> the dialog and the poll's longest gap; beside Chromium's headless --print-to-pdf.
Labels (--only labels [--labels 200]): a batch of labels from one click to the label queue under the merchant's
print rule, beside Chromium --kiosk-printing (bench/labels_bench.py; figures in bench/labels.md).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Windows, wait_for, x  # noqa: E402
import labels_bench  # noqa: E402

PORT = 47613
URL = f"http://127.0.0.1:{PORT}/member/login.jhtml?action=client"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")


class Server:
    """The demo site; remembers when each request arrived."""

    def __init__(self, login_page=None):
        args = [os.path.join(BUILD, "merchant-demo"), str(PORT)] + (["--login-page", login_page] if login_page else [])
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.wait(lambda line: line.startswith("listening"), 30)

    def _read(self):
        for line in self.process.stdout:
            with self.cond:
                self.lines.append((time.monotonic(), line.strip()))
                self.cond.notify_all()

    def wait(self, predicate, timeout, start=0):
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                for t, line in self.lines[start:]:
                    if predicate(line):
                        return t, line
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise TimeoutError("no matching request")
                self.cond.wait(remaining)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def tree(pid):
    rows = subprocess.run(["ps", "-e", "-o", "pid=,ppid="], capture_output=True, text=True).stdout.split("\n")
    children = {}
    for row in rows:
        parts = row.split()
        if len(parts) == 2:
            children.setdefault(int(parts[1]), []).append(int(parts[0]))
    found, todo = [pid], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def rollup_kib(pids, fields):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                text = f.read()
        except OSError:
            continue
        total += sum(int(m.group(2)) for m in re.finditer(r"^(\w+):\s+(\d+) kB", text, re.M) if m.group(1) in fields)
    return total


def pss_kib(pids):
    return rollup_kib(pids, ("Pss",))


def private_kib(pids):
    """Pages of the tree alone. PSS splits each shared page of the engine's libraries among every process on the
    machine that maps it, so it falls while other engine programs run and rises on a quiet machine; this does not."""
    return rollup_kib(pids, ("Private_Clean", "Private_Dirty"))


def sharers(pids):
    """Processes outside |pids| that map the engine's library: they move the PSS figure, not the private one."""
    count = 0
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) not in pids:
            try:
                with open(f"/proc/{entry}/maps") as f:
                    count += "libQt6WebEngineCore" in f.read()
            except OSError:
                pass
    return count


def memory(pids):
    """(PSS, private) of |pids| in MiB."""
    return pss_kib(pids) / 1024, private_kib(pids) / 1024


# Extra environment of a candidate, by name: the GL path, and the software path for the bare view.
ENV = {"merchpane GL": {"QSG_RHI_BACKEND": "opengl"}, "bare software": {"QT_QUICK_BACKEND": "software"}}


def candidates():
    out = {"merchpane": lambda home: [os.path.join(BUILD, "merchpane")],
           "merchpane GL": lambda home: [os.path.join(BUILD, "merchpane")],
           "bare view": lambda home: [os.path.join(BUILD, "bench", "bare-view"), URL],
           "bare software": lambda home: [os.path.join(BUILD, "bench", "bare-view"), URL]}
    chromium = shutil.which("chromium")
    if chromium:
        out["chromium --app"] = lambda home: [
            chromium, f"--app={URL}", "--no-sandbox", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-gpu", f"--user-data-dir={home}/chromium"]
    return out


def defaults_only():
    """merchpane and the bare view, each with its defaults: the page-side measurements compare these two."""
    return [(name, make) for name, make in candidates().items() if not name.startswith("chromium") and name not in ENV]


def kill_tree(process):
    for pid in reversed(tree(process.pid)):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    process.wait()


def environment(scratch, extra=None):
    # The bare view runs without the sandbox, as merchpane does (and as root needs).
    env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=scratch + "/.config", XDG_CACHE_HOME=scratch + "/.cache",
               QTWEBENGINE_DISABLE_SANDBOX="1", LANG="C.UTF-8",
               CUPS_SERVER=scratch + "/no-print-service.sock")  # never the machine's printers
    env.update(extra or {})
    return env



def chromium_pdf_of(chromium, scratch, path, pdf, timeout):
    """Chromium's headless --print-to-pdf of a demo page into |pdf|, with a profile of its own in |scratch|."""
    subprocess.run([chromium, "--headless", "--disable-gpu", "--no-sandbox", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    f"--user-data-dir={scratch}/chromium", f"--print-to-pdf={pdf}",
                    f"http://127.0.0.1:{PORT}{path}"],
                   env=environment(scratch), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)

def one_start(server, command, scratch, extra=None):
    env = environment(scratch, extra)
    start = len(server.lines)
    t0 = time.monotonic()
    process = subprocess.Popen(command, cwd=scratch, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        t1, _ = server.wait(lambda line: line == "GET /ping?page=login", 120, start)
        return ((t1 - t0) * 1000,) + memory(tree(process.pid))
    finally:
        kill_tree(process)


def startup(runs):
    server = Server()
    results = {name: ([], [], []) for name in candidates()}
    try:
        for _ in range(runs):
            for name, make in candidates().items():
                with tempfile.TemporaryDirectory() as scratch:
                    for column, figure in zip(results[name], one_start(server, make(scratch), scratch, ENV.get(name))):
                        column.append(figure)
    finally:
        server.stop()
    floor = results["bare view"]
    print(f"start-up to the page's callback, summed PSS and private memory, median of {runs} alternating runs")
    for name, (times, mems, privates) in results.items():
        t, m, p = statistics.median(times), statistics.median(mems), statistics.median(privates)
        print(f"  {name:16s} {t:8.0f} ms ({t / statistics.median(floor[0]):.2f}x)   "
              f"{m:8.1f} MiB ({m / statistics.median(floor[1]):.2f}x)   "
              f"{p:8.1f} MiB private ({p / statistics.median(floor[2]):.2f}x)")


def console(messages, runs):
    print("console: a page logs its messages in a loop; every record must arrive whole")
    for name, make in defaults_only():
        loops, rates, lost = [], [], 0
        for _ in range(runs):
            server = Server("bench-console.html")
            with tempfile.TemporaryDirectory() as scratch:
                command = make(scratch)
                if name == "bare view":
                    command = [command[0], URL + f"&n={messages}"]
                env = environment(scratch, ENV.get(name))
                process = subprocess.Popen(command, cwd=scratch, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    t_done, line = server.wait(lambda l: l.startswith("GET /ping?page=bench-console"), 120)
                    loop_ms = float(line.rsplit("ms=", 1)[1])
                    loops.append(loop_ms)
                    # merchpane's start address carries no count: its page logs its own default.
                    logged = int(re.search(r"[?&]n=(\d+)", line).group(1))
                    if name == "merchpane":
                        log = os.path.join(scratch, "console.log")
                        record = re.compile(rb"Message: \xe8\xae\xa2\xe5\x8d\x95 \d+ \xe5\xb7\xb2\xe5\x90\x8c\xe6\xad\xa5\r\n"
                                            rb"Source: [^\r\n]*\r\nLine: \d+\r\n-{23}\r\n")
                        deadline = time.monotonic() + 120
                        while True:
                            data = open(log, "rb").read() if os.path.exists(log) else b""
                            whole = len(record.findall(data))
                            if whole >= logged or time.monotonic() > deadline:
                                break
                            time.sleep(0.05)
                        # From the loop's start until the last record is on disk.
                        rates.append(whole / (loop_ms / 1000 + max(0.0, time.monotonic() - t_done)))
                        if whole != logged:
                            lost += 1
                            print(f"  LOST RECORDS: {whole} of {logged} whole", file=sys.stderr)
                finally:
                    kill_tree(process)
                    server.stop()
        whole_note = f"records lost in {lost} of {runs} runs" if lost else "all records whole"
        note = f", {whole_note}, {statistics.median(rates):.0f} records/s on disk" if rates else ""
        print(f"  {name:16s} {logged:6d} messages, page loop {statistics.median(loops):8.1f} ms{note}")


def press_return(wid):
    """Return into |wid|. When the window goes at the press, xdotool can fail before the release and leave the
    key held on the display, where it repeats into the next run's page; the plain release lets it go."""
    x("xdotool", "key", "--window", wid, "Return")
    x("xdotool", "keyup", "Return")


def windows_of(pid):
    """(id, title, is_dialog) of the client's managed windows."""
    return [(wid, title, Windows.is_dialog(wid)) for wid, owner, _, title in Windows.listing() if owner == pid]


class Merchpane:
    """One run of the client (or of another shell, made by make) against a demo page at the start path."""

    def __init__(self, login_page=None, extra=None, make=None, prepare=None):
        self.server = Server(login_page)
        self.scratch = tempfile.mkdtemp(prefix="merchpane-bench-")
        if prepare:
            prepare(self.scratch)  # what the user's folders hold before the start
        command = make(self.scratch) if make else [os.path.join(BUILD, "merchpane")]
        self.process = subprocess.Popen(command, cwd=self.scratch,
                                        env=environment(self.scratch, extra), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.answering = False

    def main_window(self):
        return wait_for(lambda: next((w[0] for w in windows_of(self.process.pid) if not w[2]), None))

    def answer_questions(self):
        """Says Yes to every exit question, as the popups of a long day close."""
        self.answering = True

        def loop():
            while self.answering and self.process.poll() is None:
                for wid, title, dialog in windows_of(self.process.pid):
                    if dialog and title == "商家客户端":
                        press_return(wid)
                time.sleep(0.05)
        threading.Thread(target=loop, daemon=True).start()

    def stop(self):
        self.answering = False
        if self.process.poll() is None:
            kill_tree(self.process)
        self.server.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)


def close_to_exit(runs):
    times = []
    for _ in range(runs):
        client = Merchpane()
        try:
            client.server.wait(lambda line: line == "GET /ping?page=login", 120)
            main = client.main_window()

            def question():
                return next((w[0] for w in windows_of(client.process.pid) if w[2]), None)
            # A close sent while the first page is still settling can go unheard; a person clicks again.
            for _ in range(10):
                x("wmctrl", "-i", "-c", main)
                try:
                    box = wait_for(question, 5)
                    break
                except AssertionError:
                    continue
            x("xdotool", "windowactivate", "--sync", box)
            t0 = time.monotonic()
            press_return(box)
            client.process.wait(timeout=60)
            times.append((time.monotonic() - t0) * 1000)
        finally:
            client.stop()
    print(f"close: Yes -> process exited, median of {runs}: {statistics.median(times):.0f} ms")


def popup_open(runs):
    for name, extra in (("merchpane", None), ("merchpane GL", ENV["merchpane GL"])):
        times = []
        for _ in range(runs):
            client = Merchpane("bench-popup.html", extra)
            try:
                t0, _ = client.server.wait(lambda line: line == "GET /ping?popup=open", 120)
                t1, _ = client.server.wait(lambda line: line == "GET /ping?page=pay", 120)
                times.append((t1 - t0) * 1000)
            finally:
                client.stop()
        print(f"popup: window.open -> the popup's page, {name:13s} median of {runs}: {statistics.median(times):.0f} ms")


def long_day():
    """The same day in merchpane and in the bare view, the floor: what the engine itself keeps is in both."""
    print("day: 300 navigations and 30 popups opened and closed")
    for name, make in defaults_only():
        client = Merchpane("bench-day.html", make=make)
        try:
            client.answer_questions()
            marks = {}
            for step in (1, 150, 300):
                client.server.wait(lambda line, s=step: line == f"GET /ping?step={s}", 600)
                wait_for(lambda: not any(w[2] for w in windows_of(client.process.pid)), 60)
                pids = tree(client.process.pid)
                marks[f"after step {step:3d}:"] = memory(pids) + (len(pids), sharers(pids))
            # Idle, the engine's script heap sees the allocation rate fall (it takes a few of its 8 s checks) and
            # then collects to give memory back; a person's pause at the counter is such a time.
            for seconds in (30, 60, 90):
                time.sleep(30)
                pids = tree(client.process.pid)
                marks[f"idle {seconds:3d} s:    "] = memory(pids) + (len(pids), sharers(pids))
            # Minimised, the engine treats its pages as in the background and gives back what its heaps kept.
            x("xdotool", "windowminimize", client.main_window())
            settled, previous = None, None
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                time.sleep(5)
                pids = tree(client.process.pid)
                settled = memory(pids) + (len(pids), sharers(pids))
                if previous is not None and abs(settled[0] - previous[0]) < 2:
                    break
                previous = settled
            marks["then minimised:"] = settled
            first = marks["after step   1:"]
            print(f"  {name}: PSS, private, processes, other processes on the machine sharing the engine library")
            for mark, (pss, private, count, others) in marks.items():
                print(f"    {mark:15s} {pss:7.1f} MiB ({pss / first[0]:.2f}x)  {private:7.1f} MiB private "
                      f"({private / first[1]:.2f}x), {count} processes, {others} sharing")
        finally:
            client.stop()


def page_work(runs):
    """A heavy moment of a back-office page (bench-work.html), timed by the page itself."""
    print(f"page work: 200 000 orders built, copied, sorted, filtered, 3 000 rows drawn three times; median of {runs}")
    medians = {}
    for name, make in defaults_only():
        times = []
        for _ in range(runs):
            server = Server("bench-work.html")
            with tempfile.TemporaryDirectory() as scratch:
                process = subprocess.Popen(make(scratch), cwd=scratch, env=environment(scratch),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    _, line = server.wait(lambda l: l.startswith("GET /ping?work="), 120)
                    times.append(float(line.split("=", 1)[1]))
                finally:
                    kill_tree(process)
                    server.stop()
        medians[name] = statistics.median(times)
    for name, t in medians.items():
        print(f"  {name:16s} {t:8.0f} ms ({t / medians['bare view']:.2f}x)")


def minimised_polls(minutes):
    """Polls per minute of a page left minimised, in merchpane and, when installed, Chromium --app."""
    shells = [("merchpane", None)]
    chromium = shutil.which("chromium")
    if chromium:
        shells.append(("chromium --app", lambda home: [
            chromium, f"--app={URL}", "--no-sandbox", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-gpu", f"--user-data-dir={home}/chromium"]))
    print(f"poll: a 2 s interval poll minimised for {minutes} minutes, polls in each minute (30 is the full pace)")
    for name, make in shells:
        client = Merchpane("bench-poll.html", make=make)
        try:
            client.server.wait(lambda line: line.startswith("GET /ping?poll="), 120)
            main = client.main_window()
            x("xdotool", "windowminimize", "--sync", main)
            client.server.wait(lambda line: "state=hidden" in line, 60)
            t0 = time.monotonic()
            time.sleep(minutes * 60)
            with client.server.cond:
                times = [t for t, line in client.server.lines if line.startswith("GET /ping?poll=") and t >= t0]
            per_minute = [sum(1 for t in times if t0 + 60 * m <= t < t0 + 60 * (m + 1)) for m in range(minutes)]
            print(f"  {name:16s} " + " ".join(f"{n:3d}" for n in per_minute) + f"   least {min(per_minute)}")
        finally:
            client.stop()


def pdf_complete(path):
    """The file a print is writing, once it reads to its end."""
    if not os.path.exists(path) or os.path.getsize(path) < 1000:
        return None
    probe = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
    pages = re.search(r"Pages:\s+(\d+)", probe.stdout)
    return int(pages.group(1)) if probe.returncode == 0 and pages else None


def print_as_proposed(client):
    """Waits for the page's print() and its dialog and answers it with Enter: when print() was called, when the
    dialog showed, when it was answered."""
    t_called, _ = client.server.wait(lambda line: line == "GET /ping?print=called", 120)

    def dialog():
        return next((w[0] for w in windows_of(client.process.pid) if w[2]), None)
    box = wait_for(dialog, 60, "the print dialog")
    t_dialog = time.monotonic()
    x("xdotool", "windowactivate", "--sync", box)
    t_answer = time.monotonic()
    press_return(box)
    return t_called, t_dialog, t_answer


def print_list(runs):
    """The order list printed to a file through the dialog: merchpane, and Chromium headless when installed."""
    rows = {"merchpane": ([], [], [], [])}
    for _ in range(runs):
        client = Merchpane("order-list.html")
        pdf = os.path.join(client.scratch, "Documents", "订单列表.pdf")  # the dialog's own proposal
        try:
            t_called, t_dialog, t_answer = print_as_proposed(client)
            pages = wait_for(lambda: pdf_complete(pdf), 600, "the printed file")
            t_done = time.monotonic()
            for column, value in zip(rows["merchpane"], ((t_dialog - t_called) * 1000, (t_done - t_answer) * 1000,
                                                         os.path.getsize(pdf) / 1024, pages)):
                column.append(value)
        finally:
            client.stop()
    chromium = shutil.which("chromium")
    if chromium:
        rows["chromium headless"] = ([], [], [], [])
        for _ in range(runs):
            server = Server()
            with tempfile.TemporaryDirectory() as scratch:
                pdf = os.path.join(scratch, "list.pdf")
                t0 = time.monotonic()
                chromium_pdf_of(chromium, scratch, "/demo/order-list.html", pdf, 600)
                t1 = time.monotonic()
                server.stop()
                for column, value in zip(rows["chromium headless"], (0.0, (t1 - t0) * 1000,
                                                                     os.path.getsize(pdf) / 1024, pdf_complete(pdf))):
                    column.append(value)
    print(f"print: 800 orders to a PDF file, median of {runs} (Chromium's time includes its own start)")
    for name, (to_dialog, to_file, kib, pages) in rows.items():
        print(f"  {name:18s} print() -> dialog {statistics.median(to_dialog):6.0f} ms   "
              f"answer -> file {statistics.median(to_file):7.0f} ms   {statistics.median(kib):8.0f} KiB   "
              f"{statistics.median(pages):.0f} pages")


def print_queue(runs):
    """The order list printed to a CUPS-PDF queue of the bench's own: the answer -> the queue's PDF complete, the
    spool (what the client handed the print service) and the output; beside Chromium --kiosk-printing."""
    service_dir = tempfile.mkdtemp(prefix="merchpane-bench-cups-")
    os.chmod(service_dir, 0o755)  # the service's filters run unprivileged
    service = subprocess.Popen([os.path.join(ROOT, "tests", "support", "private-cupsd"), service_dir + "/cups"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        if "ready" not in service.stdout.readline():
            print("print queue: the private print service did not start")
            return
        socket = service_dir + "/cups/cups.sock"
        out = service_dir + "/cups/out"
        access_log = service_dir + "/cups/log/access_log"
        subprocess.run(["lpadmin", "-d", "office"], env=dict(os.environ, CUPS_SERVER=socket), check=True)

        def queue_idle():
            jobs = subprocess.run(["lpstat", "-o"], env=dict(os.environ, CUPS_SERVER=socket), capture_output=True,
                                  text=True).stdout
            return not jobs.strip()

        def next_output(before):
            def found():
                files = [os.path.join(out, f) for f in os.listdir(out)] if os.path.isdir(out) else []
                new = [f for f in files if f not in before]
                return new[0] if new and queue_idle() and pdf_complete(new[0]) else None
            return found

        def spooled():
            with open(access_log, encoding="utf-8", errors="replace") as log:
                sizes = re.findall(r'"POST /printers/office HTTP/1.1" 200 (\d+) (?:Print-Job|Send-Document)', log.read())
            return int(sizes[-1]) if sizes else 0

        rows = {"merchpane": ([], [], [], [], [])}
        for _ in range(runs):
            before = set(os.listdir(out)) if os.path.isdir(out) else set()
            client = Merchpane("order-list.html", extra={"CUPS_SERVER": socket})
            try:
                t_called, t_dialog, t_answer = print_as_proposed(client)
                pdf = wait_for(next_output({os.path.join(out, f) for f in before}), 900, "the queue's PDF")
                t_done = time.monotonic()
                for column, value in zip(rows["merchpane"], ((t_done - t_answer) * 1000, spooled() / 1024,
                                                             os.path.getsize(pdf) / 1024, pdf_complete(pdf),
                                                             (t_dialog - t_called) * 1000)):
                    column.append(value)
            finally:
                client.stop()
        chromium = shutil.which("chromium")
        if chromium:
            rows["chromium kiosk"] = ([], [], [], [], [])
            for _ in range(runs):
                before = {os.path.join(out, f) for f in os.listdir(out)}
                server = Server("order-list.html")  # at the start address, where the list prints itself
                with tempfile.TemporaryDirectory() as scratch:
                    t0 = time.monotonic()
                    browser = subprocess.Popen(
                        [chromium, "--kiosk-printing", "--no-sandbox", "--no-first-run", "--disable-sync",
                         "--password-store=basic", f"--user-data-dir={scratch}/chromium", URL],
                        env=environment(scratch, {"CUPS_SERVER": socket}), stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
                    try:
                        pdf = wait_for(next_output(before), 900, "Chromium's queue PDF")
                        t1 = time.monotonic()
                    finally:
                        kill_tree(browser)
                        server.stop()
                    for column, value in zip(rows["chromium kiosk"], ((t1 - t0) * 1000, spooled() / 1024,
                                                                      os.path.getsize(pdf) / 1024, pdf_complete(pdf),
                                                                      0.0)):
                        column.append(value)
        print(f"print queue: 800 orders to a CUPS-PDF queue, median of {runs} (Chromium's time includes its start)")
        for name, (to_queue, spool, output, pages, to_dialog) in rows.items():
            print(f"  {name:18s} print() -> dialog {statistics.median(to_dialog):6.0f} ms   "
                  f"answer -> queue's PDF {statistics.median(to_queue):7.0f} ms   "
                  f"spool {statistics.median(spool):8.0f} KiB   output {statistics.median(output):8.0f} KiB   "
                  f"{statistics.median(pages):.0f} pages")
    finally:
        service.terminate()
        service.wait()
        shutil.rmtree(service_dir, ignore_errors=True)


def chromium_print_to_pdf(n):
    """Chromium's headless --print-to-pdf of the n-order list: seconds from its start to the file, and pages."""
    chromium = shutil.which("chromium")
    if not chromium:
        return None
    server = Server()
    try:
        with tempfile.TemporaryDirectory() as scratch:
            pdf = os.path.join(scratch, "list.pdf")
            t0 = time.monotonic()
            chromium_pdf_of(chromium, scratch, f"/demo/order-list.html?n={n}", pdf, 900)
            return time.monotonic() - t0, pdf_complete(pdf) or 0
    finally:
        server.stop()


def print_sizes(sizes, runs):
    """Order lists of the given lengths printed from a frame of the merchant's page while another window of the
    site polls once a second: print() -> the dialog, the pages written, and the poll's longest gap from print()
    to the file written; beside Chromium's headless --print-to-pdf of the same list (its time includes its
    start and the list's load)."""
    rows = {n: {"dialog": [], "pages": [], "gap": [], "polls": [], "chromium": [], "chromium pages": []}
            for n in sizes}
    for _ in range(runs):
        client = Merchpane("print-sizes.html?sizes=" + ",".join(str(n) for n in sizes))
        try:
            client.server.wait(lambda l: l == "GET /ping?poll=2", 120)

            def main_window():
                return next((w[0] for w in windows_of(client.process.pid) if not w[2] and w[1] != "新订单提醒"),
                            None)

            def dialog():
                return next(((w[0], w[1]) for w in windows_of(client.process.pid) if w[2]), None)
            for n in sizes:
                start = len(client.server.lines)
                # A click in the page starts the next list, as the merchant's click would; the poll's window
                # goes behind it first.
                page = wait_for(main_window, 60, "the page's window")
                x("xdotool", "windowactivate", "--sync", page)
                x("xdotool", "mousemove", "--window", page, "900", "500", "click", "1")
                t, _ = client.server.wait(lambda l: l.startswith(f"GET /ping?print={n}-called"), 300, start=start)
                box, title = wait_for(dialog, 900, "the print dialog or the message")
                t_dialog = time.monotonic()
                # The dialog's own proposal: the documents folder, or home where there is none.
                pdfs = [os.path.join(client.scratch, folder, "订单列表.pdf") for folder in ("Documents", "")]
                for pdf in pdfs:
                    if os.path.exists(pdf):
                        os.remove(pdf)  # else the dialog asks whether to replace it
                x("xdotool", "windowactivate", "--sync", box)
                press_return(box)
                printed = title in ("Print", "打印")
                written = wait_for(lambda: next(filter(None, map(pdf_complete, pdfs)), None), 900,
                                   "the printed file") if printed else 0
                t_written = time.monotonic()
                wait_for(lambda: not dialog(), 60, "the dialog to close")
                time.sleep(3)  # the poll after the print, for the gap that ends with it
                polls = [ts for ts, text in client.server.lines if text.startswith("GET /ping?poll=")]
                inside = [t] + [ts for ts in polls if t < ts < t_written] + \
                    [next((ts for ts in polls if ts >= t_written), time.monotonic())]
                row = rows[n]
                row["dialog"].append(t_dialog - t)
                row["pages"].append(written or 0)
                row["gap"].append(max(b - a for a, b in zip(inside, inside[1:])))
                row["polls"].append(len(inside) - 2)
        finally:
            client.stop()
        for n in sizes:
            made = chromium_print_to_pdf(n)
            if made:
                rows[n]["chromium"].append(made[0])
                rows[n]["chromium pages"].append(made[1])
    print(f"sizes: order lists printed from a frame while another window polls every second, median of {runs}")
    for n, row in rows.items():
        chromium = (f"   Chromium --print-to-pdf {statistics.median(row['chromium']):6.1f} s "
                    f"({statistics.median(row['chromium pages']):.0f} pages)" if row["chromium"] else "")
        print(f"  {n:6d} orders: print() -> dialog {statistics.median(row['dialog']):6.1f} s, "
              f"{statistics.median(row['pages']):4.0f} pages written, {statistics.median(row['polls']):4.0f} polls, "
              f"longest poll gap {statistics.median(row['gap']):5.2f} s{chromium}", flush=True)


def ensure_window_manager():
    """Starts openbox when no window manager runs; gives it back to stop at the end."""
    def running():
        return "window id" in x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
    if running():
        return None
    for _ in range(3):
        wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: running() or wm.poll() is not None, 30, "the window manager")
        except AssertionError:
            pass
        if running():
            return wm
        wm.kill()
    raise RuntimeError("openbox did not start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--messages", type=int, default=10000)
    parser.add_argument("--only", help="run one row: startup, close, popup, day, work, console, print, poll, sizes, "
                                       "queue, labels")
    parser.add_argument("--minutes", type=int, default=7, help="how long the poll row stays minimised")
    parser.add_argument("--sizes", default="800,4000,12000,20000,80000", help="the sizes row's lists, in orders")
    parser.add_argument("--labels", type=int, default=200, help="the labels row's batch")
    parser.add_argument("--label-shape", default="frames", choices=("frames", "loop", "dry"),
                        help="the labels row's page: a frame for each label, print() in a loop in one frame, or the "
                             "frames made and removed with nothing printed (the page's own part)")
    parser.add_argument("--label-programs", default="merchpane,chromium", help="the labels row's programs")
    parser.add_argument("--label-env", action="append", default=[], metavar="NAME=VALUE",
                        help="the labels row starts merchpane with this in its environment too (an experiment)")
    parser.add_argument("--label-trace", action="store_true",
                        help="the labels row also looks at memory minimised, and with the C library's free heap "
                             "returned (gdb)")
    args = parser.parse_args()
    wm = ensure_window_manager()
    if args.only:
        rows = {"startup": lambda: startup(args.runs), "close": lambda: close_to_exit(args.runs),
                "popup": lambda: popup_open(args.runs), "day": long_day, "work": lambda: page_work(args.runs),
                "console": lambda: console(args.messages, args.runs), "print": lambda: print_list(args.runs),
                "poll": lambda: minimised_polls(args.minutes), "sizes": lambda: print_sizes([int(n) for n in args.sizes.split(",")], args.runs),
                "queue": lambda: print_queue(args.runs),
                "labels": lambda: labels_bench.labels(args.labels, args.runs, {
                    "root": ROOT, "Server": Server, "Merchpane": Merchpane, "windows_of": windows_of, "tree": tree, "kill": kill_tree,
                    "memory": memory, "environment": environment, "base": f"http://127.0.0.1:{PORT}"},
                    args.label_shape, args.label_programs.split(","), args.label_trace,
                    dict(e.split("=", 1) for e in args.label_env))}
        try:
            rows[args.only]()
        finally:
            if wm:
                wm.terminate()
        return
    try:
        startup(args.runs)
        close_to_exit(max(3, args.runs // 2))
        popup_open(max(3, args.runs // 2))
        long_day()
        page_work(max(3, args.runs // 2))
        console(args.messages, max(1, args.runs // 2 + 1))
        print_list(max(3, args.runs // 2))
        print_queue(max(3, args.runs // 2))
        minimised_polls(7)
    finally:
        if wm:
            wm.terminate()


if __name__ == "__main__":
    main()
