"""Runs Debian's Orca, the screen reader, with its debug log (the file named first) written line by line, so
that a test can read where Orca is while it runs. Orca itself is run unchanged."""
import builtins
import runpy
import sys

LOG = sys.argv[1]
real_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if file == LOG and "w" in mode:
        buffering = 1
    return real_open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca", "--debug-file=" + LOG, "--replace"]
runpy.run_path("/usr/bin/orca", run_name="__main__")
