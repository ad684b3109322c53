"""The labels row: a batch of shipping labels from one click to the label queue, beside Chromium --kiosk-printing.

The page (demo/pages/bench-labels.html) makes a hidden frame for each label (bench-label.html: 100 x 150 mm,
Code 128 and QR on canvases), waits for all of them and prints each in turn, as print-js and hiprint batch;
another window of the site polls the service once a second. merchpane prints under the label rule the
merchant's dialog writes (100x150 -> label); Chromium prints with --kiosk-printing to the service's default
queue, made the label queue. Both print to one private print service (tests/support/private-cupsd).

Measured per run: click -> the last label's PDF in the queue's output folder (its file's time), the stages
between (the page's own pings, the times the service received the first and last job), what the service
received (the job files it keeps), the memory of the program's processes before the click and after the
batch, and the poll's longest gap from the click to the last label. Then checked: one job per label, in
order, named after its document, each PDF one page reading its own label, and a sample's codes read back.
"""
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from harness import wait_for, x  # noqa: E402  (run_bench.py puts tests/e2e on the path)
from label_trace import Sampler, give_back  # noqa: E402

QUEUE = "label"


def label_ppd():
    """CUPS-PDF's description with a 100 x 150 mm paper of its own, its default."""
    lines = []
    for line in open("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", encoding="latin-1").read().splitlines():
        for keyword, value in (("PageSize", '"<</PageSize[283 425]/ImagingBBox null>>setpagedevice"'),
                               ("PageRegion", '"<</PageSize[283 425]/ImagingBBox null>>setpagedevice"'),
                               ("ImageableArea", '"0 0 283 425"'), ("PaperDimension", '"283 425"')):
            if line.startswith(f"*{keyword} A4/A4:"):
                lines.append(f"*{keyword} w283h425/100 x 150 mm: {value}")
            if line.startswith(f"*Default{keyword}: A4"):
                line = f"*Default{keyword}: w283h425"
        lines.append(line)
    return "\n".join(lines) + "\n"


class PrintService:
    """The tests' private print service, its default queue the label queue; what it received and wrote."""

    def __init__(self, root):
        self.dir = tempfile.mkdtemp(prefix="merchpane-bench-labels-")
        os.chmod(self.dir, 0o755)  # the service's filters run unprivileged
        self.cups = os.path.join(self.dir, "cups")
        self.process = subprocess.Popen([os.path.join(root, "tests", "support", "private-cupsd"), self.cups],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if "ready" not in self.process.stdout.readline():
            raise RuntimeError("the private print service did not start")
        self.socket = os.path.join(self.cups, "cups.sock")
        self.out = os.path.join(self.cups, "out")
        self.spool = os.path.join(self.cups, "spool")
        # The label queue as a label printer's is set up: its paper 100 x 150 mm unless a job says otherwise (what
        # Chromium's kiosk printing prints on); the default queue, where kiosk printing goes.
        ppd = os.path.join(self.dir, "label.ppd")
        with open(ppd, "w") as f:
            f.write(label_ppd())
        subprocess.run(["lpadmin", "-p", QUEUE, "-P", ppd, "-o", "pdftops-renderer-default=pdftocairo"],
                       env=self.env(), check=True, capture_output=True)
        subprocess.run(["lpadmin", "-d", QUEUE], env=self.env(), check=True)

    def env(self, home=None):
        env = dict(os.environ, CUPS_SERVER=self.socket)
        if home:
            env["HOME"] = home
        return env

    def idle(self):
        return not subprocess.run(["lpstat", "-o"], env=self.env(), capture_output=True, text=True).stdout.strip()

    def outputs(self):
        return sorted(os.path.join(self.out, f) for f in os.listdir(self.out) if f.endswith(".pdf"))

    def jobs(self):
        """{job id: (name, bytes received, time received)} from the files the service keeps of each job."""
        found = {}
        for entry in os.listdir(self.spool):
            control = re.fullmatch(r"c(\d+)", entry)
            if not control:
                continue
            job = int(control.group(1))
            with open(os.path.join(self.spool, entry), "rb") as f:
                data = f.read()
            at = data.find(b"\x42\x00\x08job-name")
            name = ""
            if at >= 0:
                length = int.from_bytes(data[at + 11:at + 13], "big")
                name = data[at + 13:at + 13 + length].decode("utf-8", "replace")
            documents = [os.path.join(self.spool, d) for d in os.listdir(self.spool) if d.startswith(f"d{job:05d}-")]
            size = sum(os.path.getsize(d) for d in documents)
            received = min((os.path.getmtime(d) for d in documents), default=0.0)
            found[job] = (name, size, received)
        return found

    def stop(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def job_of(pdf):
    """The job a queue's PDF came from: CUPS-PDF ends its name with it."""
    found = re.search(r"job_(\d+)\.pdf$", pdf)
    return int(found.group(1)) if found else 0


def pages_and_size(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    pages = re.search(r"Pages:\s+(\d+)", info)
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
    return (int(pages.group(1)) if pages else 0,
            (round(float(size.group(1))), round(float(size.group(2)))) if size else None)


def codes(pdf):
    """The barcodes zbarimg reads on the PDF's first page drawn at 300 dpi."""
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["pdftoppm", "-r", "300", "-f", "1", "-l", "1", "-png", pdf, scratch + "/page"], check=True,
                       stderr=subprocess.DEVNULL)
        page = [os.path.join(scratch, f) for f in os.listdir(scratch)][0]
        read = subprocess.run(["zbarimg", "-q", page], capture_output=True, text=True).stdout
    return sorted(read.split())


def check_batch(service, jobs_before, outputs_before, count):
    """What the batch left in the service: a list of faults, empty where every label is there once, in order."""
    faults = []
    jobs = {j: v for j, v in service.jobs().items() if j not in jobs_before}
    names = [jobs[j][0] for j in sorted(jobs)]
    expected = [f"面单 B-{i:04d}" for i in range(1, count + 1)]
    if names != expected:
        wrong = next((i for i, (a, b) in enumerate(zip(names, expected)) if a != b), min(len(names), count))
        faults.append(f"{len(names)} jobs; first out of place at {wrong}: "
                      f"{names[wrong] if wrong < len(names) else '-'!r}")
    outputs = sorted((p for p in service.outputs() if p not in outputs_before), key=job_of)
    if len(outputs) != count:
        faults.append(f"{len(outputs)} output files")
    shapes = set()
    for i, pdf in enumerate(outputs, 1):
        pages, size = pages_and_size(pdf)
        shapes.add((pages, size))
        text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
        if f"LABEL-B-{i:04d}" not in text:
            faults.append(f"output {i} ({os.path.basename(pdf)}) does not read LABEL-B-{i:04d}")
            break
    sample = {}
    for i in sorted({1, count * 3 // 4, count}):
        if i <= len(outputs):
            sample[i] = codes(outputs[i - 1])
            want = sorted([f"CODE-128:SF{2027000000 + i}", f"QR-Code:B-{i:04d}"])
            if sample[i] != want:
                faults.append(f"label {i} reads {sample[i]}, not {want}")
    return faults, shapes, sample


def memory_of(pid, tree, memory):
    """(PSS, private, processes, private MiB of each process by its kind)."""
    pids = tree(pid)
    kinds = []
    for p in pids:
        try:
            with open(f"/proc/{p}/cmdline", "rb") as f:
                args = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            continue
        kind = re.search(r"--type=(\S+)", args)
        kinds.append(f"{kind.group(1) if kind else 'browser'} {memory([p])[1]:.0f}")
    return memory(pids) + (len(pids), kinds)


def batch_run(name, service, launch, open_poll, count, server, memory_fns, dry=False, trace=None, settle_after=30):
    """One batch: |launch()| starts the program and gives (process, the labels window's finder). |dry|: the page
    makes and removes its frames but prints nothing. |trace|: (windows_of) for marks after minimising and after
    the C library's free heap is returned."""
    tree, memory, kill = memory_fns
    jobs_before, outputs_before = set(service.jobs()), set(service.outputs())
    process, labels_window = launch()
    try:
        server.wait(lambda line: line == "GET /ping?page=bench-labels", 120)
        open_poll()
        server.wait(lambda line: line == "GET /ping?poll=5", 120)
        time.sleep(10)  # the pages settled, as the merchant's would be before the click
        before = memory_of(process.pid, tree, memory)
        window = wait_for(labels_window, 60, "the labels window")
        x("xdotool", "windowactivate", "--sync", window)
        start = len(server.lines)
        sampler = Sampler(process.pid, tree) if trace else None
        wall0, t0 = time.time(), time.monotonic()
        x("xdotool", "mousemove", "--window", window, "640", "500", "click", "1")
        server.wait(lambda line: line == "GET /ping?labels=clicked", 60, start)

        def all_out():
            new = [p for p in service.outputs() if p not in outputs_before]
            return len(new) >= count and service.idle() and new
        if dry:
            t_done, _ = server.wait(lambda line: line == "GET /ping?labels=removed", 600, start)
            done_wall = wall0 + (t_done - t0)
        else:
            new = wait_for(all_out, 1800, f"{count} labels in the queue's output")
            done_wall = max(os.path.getmtime(p) for p in new)
            t_done = t0 + (done_wall - wall0)
        time.sleep(3)  # the poll after the batch, for the gap that ends with it
        polls = [t for t, line in server.lines if line.startswith("GET /ping?poll=")]
        timeline = []
        if sampler:
            sampler.stop()
            timeline = sampler.timeline(t0, polls, t_done - t0)
        inside = [max(t for t in polls if t <= t0)] + [t for t in polls if t0 < t < t_done] + \
            [next((t for t in polls if t >= t_done), time.monotonic())]
        gap, gap_from = max((b - a, a - t0) for a, b in zip(inside, inside[1:]))
        after = {}
        for seconds in (5, settle_after, 2 * settle_after):
            time.sleep(max(0.0, done_wall + seconds - time.time()))
            after[f"{seconds} s after"] = memory_of(process.pid, tree, memory)
        if trace:
            for wid, _, dialog in trace(process.pid):
                if not dialog:
                    x("xdotool", "windowminimize", wid)
            time.sleep(30)
            after["minimised 30 s"] = memory_of(process.pid, tree, memory)
            give_back(tree(process.pid))
            after["then free heap returned"] = memory_of(process.pid, tree, memory)
        page = {}
        for mark in ("loaded", "printed", "removed"):
            hit = [t for t, line in server.lines[start:] if line == f"GET /ping?labels={mark}"]
            page[mark] = hit[0] - t0 if hit else None
        jobs = {j: v for j, v in service.jobs().items() if j not in jobs_before}
        received = sorted(v[2] for v in jobs.values())
        written = sorted(os.path.getmtime(p) for p in service.outputs() if p not in outputs_before)
        stages = {"frames loaded": page["loaded"], "print loop returned": page["printed"],
                  "frames removed": page["removed"],
                  "first job received": received[0] - wall0 if received else None,
                  "last job received": received[-1] - wall0 if received else None,
                  "first label written": written[0] - wall0 if written else None,
                  "last label written": written[-1] - wall0 if written else None}
        if dry:
            stages["batch done"] = done_wall - wall0
    finally:
        kill(process)
    faults, shapes, sample = check_batch(service, jobs_before, outputs_before, count) if not dry else ([], set(), {})
    return {"name": name + (" (dry)" if dry else ""), "time": done_wall - wall0, "spool": sum(v[1] for v in jobs.values()),
            "jobs": len(jobs), "before": before, "after": after, "gap": gap, "gap_from": gap_from,
            "polls": len(inside) - 2, "stages": stages, "timeline": timeline, "faults": faults, "shapes": shapes, "sample": sample}


def labels(count, runs, ctx, shape="frames", programs=("merchpane", "chromium"), trace=False, extra_env=None):
    """ctx: the main bench's pieces (Server, Merchpane, windows_of, tree, memory, environment, URL base)."""
    results = []
    chromium = shutil.which("chromium")
    for _ in range(runs):
        mine = lambda service, n, c, s, t: merchpane_run(service, n, c, s, t, extra_env)  # noqa: E731
        for name, run in (("merchpane", mine), ("chromium", chromium and chromium_run)):
            if not run or name not in programs:
                continue
            # A service of its own for each batch: it keeps every job's files, and no more than 500 jobs.
            service = PrintService(ctx["root"])
            try:
                results.append(run(service, count, ctx, shape, trace))
            finally:
                service.stop()
            report(results[-1])
    print(f"labels: {count} labels, one click -> the {count}th in the queue's output, median of {runs} "
          "(memory: before the click -> 60 s after the last label)")
    for name in dict.fromkeys(r["name"] for r in results):
        mine = [r for r in results if r["name"] == name]
        med = lambda f: statistics.median(f(r) for r in mine)  # noqa: E731
        print(f"  {name:16s} {med(lambda r: r['time']):7.1f} s   spool {med(lambda r: r['spool']) / 1024:8.0f} KiB   "
              f"PSS {med(lambda r: r['before'][0]):6.0f} -> {med(lambda r: r['after']['60 s after'][0]):6.0f} MiB   "
              f"private {med(lambda r: r['before'][1]):6.0f} -> {med(lambda r: r['after']['60 s after'][1]):6.0f} MiB"
              f"   longest poll gap {med(lambda r: r['gap']):5.2f} s")


def report(r):
    print(f"  run {r['name']}: {r['time']:.1f} s to the last label, {r['jobs']} jobs, spool {r['spool'] / 1024:.0f} KiB, "
          f"longest poll gap {r['gap']:.2f} s (from {r['gap_from']:.2f} s after the click) over {r['polls']} polls",
          flush=True)
    print("    stages from the click: " + ", ".join(f"{k} {v:.2f} s" for k, v in r["stages"].items() if v is not None))
    print(f"    memory before: PSS {r['before'][0]:.1f} MiB, private {r['before'][1]:.1f} MiB, {r['before'][2]} processes")
    print(f"      private by process: {', '.join(r['before'][3])}")
    for line in r["timeline"]:
        print("      " + line)
    for mark, (pss, private, n, kinds) in r["after"].items():
        print(f"    {mark}: PSS {pss:.1f} MiB, private {private:.1f} MiB, {n} processes ({', '.join(kinds)})")
    print(f"    outputs (pages, size in points): {sorted(r['shapes'], key=str)}; codes read: {r['sample']}")
    verdict = "; ".join(r["faults"]) if r["faults"] else "every label once, in order, named after its document"
    print("    " + (verdict if r["jobs"] or r["faults"] else "nothing printed"), flush=True)


def page_query(count, shape):
    return "&".join(([f"count={count}"] if count != 200 else []) +
                    ([f"shape={shape}"] if shape not in ("frames", "dry") else []) + (["dry"] if shape == "dry" else []))


def merchpane_run(service, count, ctx, shape, trace, extra_env=None):
    def prepare(scratch):
        # As the program's print dialog writes the merchant's choice (QSettings, INI).
        folder = os.path.join(scratch, ".config", "merchpane")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "print-rules.ini"), "w") as f:
            f.write(f"[direct]\n100x150={QUEUE}\n")
    query = page_query(count, shape)
    client = ctx["Merchpane"]("bench-labels.html" + (f"?{query}" if query else ""),
                              extra=dict(extra_env or {}, CUPS_SERVER=service.socket), prepare=prepare)
    windows_of = ctx["windows_of"]

    def launch():
        return client.process, lambda: next((w[0] for w in windows_of(client.process.pid)
                                             if not w[2] and w[1] != "新订单提醒"), None)
    try:
        # The page opens the poll's window itself: the program lets a merchant's page do so.
        return batch_run("merchpane" + (f" ({shape})" if shape == "loop" else ""), service, launch, lambda: None, count,
                         client.server, (ctx["tree"], ctx["memory"], ctx["kill"]), dry=shape == "dry",
                         trace=trace and ctx["windows_of"])
    finally:
        client.process.poll() is None and ctx["kill"](client.process)
        client.stop()


def chromium_run(service, count, ctx, shape, trace):
    chromium = shutil.which("chromium")
    server = ctx["Server"]()
    scratch = tempfile.mkdtemp(prefix="merchpane-bench-chromium-")
    query = page_query(count, shape)
    page = f"{ctx['base']}/demo/bench-labels.html?alone" + (f"&{query}" if query else "")
    flags = ["--kiosk-printing", "--no-sandbox", "--no-first-run", "--disable-sync", "--password-store=basic",
             "--disable-background-networking", "--disable-component-update", "--start-maximized",
             f"--user-data-dir={scratch}/chromium"]
    env = ctx["environment"](scratch, {"CUPS_SERVER": service.socket})
    subprocess.run(["lpoptions", "-d", QUEUE], env=dict(env), capture_output=True)
    holder = {}

    def launch():
        holder["p"] = subprocess.Popen([chromium] + flags + [page], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        return holder["p"], lambda: next((w[0] for w in ctx["windows_of"](holder["p"].pid)
                                          if "新订单提醒" not in w[1]), None)

    def open_poll():
        # Chromium keeps a page from opening a window unasked: the poll opens as a second window of the same
        # browser, as a merchant would open it.
        subprocess.run([chromium] + flags + ["--new-window", f"{ctx['base']}/demo/bench-labels.html?poll"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    try:
        return batch_run("chromium kiosk" + (f" ({shape})" if shape == "loop" else ""), service, launch, open_poll, count,
                         server, (ctx["tree"], ctx["memory"], ctx["kill"]), dry=shape == "dry", trace=trace and ctx["windows_of"])
    finally:
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)
