#!/usr/bin/env python3
"""Start-up time, memory and console-log throughput, side by side.

Run after ./test has built build/ (the test build starts on 127.0.0.1:47613):
    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/run_bench.py [--runs 5]

Start-up: exec -> the start page's own callback to the local server.
Memory: summed PSS of the whole process tree once the page has called back.
Compared: merchpane, the bare Qt WebEngine view (bench/bare_view.cpp, the
floor) and Chromium --app when it is installed; repetitions alternate.
Console: a page logs N messages in a loop; every record must arrive whole.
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


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total += sum(int(m.group(1)) for m in re.finditer(r"^Pss:\s+(\d+) kB", f.read(), re.M))
        except OSError:
            pass
    return total


def candidates():
    out = {"merchpane": lambda home: [os.path.join(BUILD, "merchpane")],
           "bare view": lambda home: [os.path.join(BUILD, "bench", "bare-view"), URL]}
    chromium = shutil.which("chromium")
    if chromium:
        out["chromium --app"] = lambda home: [
            chromium, f"--app={URL}", "--no-sandbox", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-gpu", f"--user-data-dir={home}/chromium"]
    return out


def kill_tree(process):
    for pid in reversed(tree(process.pid)):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    process.wait()


def one_start(server, command, scratch):
    # The bare view runs without the sandbox, as merchpane does (and as root needs).
    env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=scratch + "/.config", XDG_CACHE_HOME=scratch + "/.cache",
               QTWEBENGINE_DISABLE_SANDBOX="1")
    start = len(server.lines)
    t0 = time.monotonic()
    process = subprocess.Popen(command, cwd=scratch, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        t1, _ = server.wait(lambda line: line == "GET /ping?page=login", 120, start)
        pss = pss_kib(tree(process.pid))
        return (t1 - t0) * 1000, pss / 1024
    finally:
        kill_tree(process)


def startup(runs):
    server = Server()
    results = {name: ([], []) for name in candidates()}
    try:
        for _ in range(runs):
            for name, make in candidates().items():
                with tempfile.TemporaryDirectory() as scratch:
                    ms, mib = one_start(server, make(scratch), scratch)
                results[name][0].append(ms)
                results[name][1].append(mib)
    finally:
        server.stop()
    floor = results["bare view"]
    print(f"start-up to the page's callback and summed PSS, median of {runs} alternating runs")
    for name, (times, mems) in results.items():
        t, m = statistics.median(times), statistics.median(mems)
        print(f"  {name:16s} {t:8.0f} ms ({t / statistics.median(floor[0]):.2f}x)   "
              f"{m:8.1f} MiB ({m / statistics.median(floor[1]):.2f}x)")


def console(messages, runs):
    print(f"console: a page logs {messages} messages in a loop")
    for name, make in candidates().items():
        if name.startswith("chromium"):
            continue
        loops, rates = [], []
        for _ in range(runs):
            server = Server("bench-console.html")
            with tempfile.TemporaryDirectory() as scratch:
                command = make(scratch)
                if name == "bare view":
                    command = [command[0], URL + f"&n={messages}"]
                env = dict(os.environ, HOME=scratch, QTWEBENGINE_DISABLE_SANDBOX="1")
                process = subprocess.Popen(command, cwd=scratch, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    t_done, line = server.wait(lambda l: l.startswith("GET /ping?page=bench-console"), 120)
                    loop_ms = float(line.rsplit("ms=", 1)[1])
                    loops.append(loop_ms)
                    if name == "merchpane":
                        log = os.path.join(scratch, "console.log")
                        record = re.compile(rb"Message: \xe8\xae\xa2\xe5\x8d\x95 \d+ \xe5\xb7\xb2\xe5\x90\x8c\xe6\xad\xa5\r\n"
                                            rb"Source: [^\r\n]*\r\nLine: \d+\r\n-{23}\r\n")
                        deadline = time.monotonic() + 120
                        while True:
                            data = open(log, "rb").read() if os.path.exists(log) else b""
                            whole = len(record.findall(data))
                            if whole >= messages or time.monotonic() > deadline:
                                break
                            time.sleep(0.05)
                        # From the loop's start until the last record is on disk.
                        rates.append(whole / (loop_ms / 1000 + max(0.0, time.monotonic() - t_done)))
                        if whole != messages:
                            print(f"  LOST RECORDS: {whole} of {messages} whole", file=sys.stderr)
                finally:
                    kill_tree(process)
                    server.stop()
        note = f", all records whole, {statistics.median(rates):.0f} records/s on disk" if rates else ""
        print(f"  {name:16s} page loop {statistics.median(loops):8.1f} ms{note}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--messages", type=int, default=10000)
    args = parser.parse_args()
    startup(args.runs)
    console(args.messages, max(1, args.runs // 2 + 1))


if __name__ == "__main__":
    main()
