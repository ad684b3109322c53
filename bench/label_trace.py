"""The labels row's trace: where a batch's time and memory go, seen from outside the program."""
import os
import re
import subprocess
import threading
import time


class Sampler:
    """CPU time of every thread of the program's processes, sampled every quarter second while the batch runs: where
    the time goes, seen from outside."""

    def __init__(self, pid, tree):
        self.samples, self.running = [], True
        self.pid, self.tree = pid, tree
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while self.running:
            at, threads = time.monotonic(), {}
            for p in self.tree(self.pid):
                try:
                    kind = re.search(r"--type=(\S+)", open(f"/proc/{p}/cmdline", "rb").read().replace(b"\0", b" ").decode(
                        "utf-8", "replace"))
                    for task in os.listdir(f"/proc/{p}/task"):
                        stat = open(f"/proc/{p}/task/{task}/stat").read()
                        name = stat[stat.index("(") + 1:stat.rindex(")")]
                        fields = stat[stat.rindex(")") + 2:].split()
                        threads[(p, int(task))] = (f"{kind.group(1) if kind else 'browser'}:{name}",
                                                   (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"))
                except (OSError, ValueError):
                    continue
            self.samples.append((at, threads))
            time.sleep(0.25)

    def stop(self):
        self.running = False
        self.thread.join()

    def timeline(self, t0, polls, until):
        """Per second from the click: the polls that arrived, and the threads that ran most (CPU seconds)."""
        lines = []
        for second in range(int(until) + 1):
            inside = [s for s in self.samples if t0 + second <= s[0] <= t0 + second + 1]
            if len(inside) < 2:
                continue
            first, last = inside[0][1], inside[-1][1]
            used = {}
            for key, (name, cpu) in last.items():
                used[name] = used.get(name, 0.0) + cpu - first.get(key, (name, cpu))[1]
            top = sorted(((v, k) for k, v in used.items() if v >= 0.05), reverse=True)[:4]
            arrived = sum(1 for p in polls if t0 + second <= p < t0 + second + 1)
            processes = max(len({pid for pid, _ in sample[1]}) for sample in inside)
            lines.append(f"{second:3d}-{second + 1:<3d} s: {arrived} poll{'s' if arrived != 1 else ' '} "
                         f"{processes} processes  " +
                         ", ".join(f"{k} {v:.2f}" for v, k in top))
        return lines


def give_back(pids):
    """Asks each process's C library to return the heap it keeps free (a trace's look: what is still in use)."""
    for p in pids:
        subprocess.run(["gdb", "-p", str(p), "-batch", "-ex", "call (int) malloc_trim(0)"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
