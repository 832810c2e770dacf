#!/usr/bin/env python3
"""Start to first paint of the main window against a bare Qt window started the same way.

Usage: bench/startup.py [build-dir] [runs]. Runs offscreen unless DISPLAY is set.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
probe = os.path.join(build, "bench", "startup_bench")

env = dict(os.environ)
env.setdefault("QT_QPA_PLATFORM", "offscreen")
home = tempfile.mkdtemp(prefix="liramond-bench-")
env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home)


def once(mode):
    start = time.monotonic_ns()
    painted = int(subprocess.run([probe, mode], env=env, check=True, capture_output=True,
                                 text=True).stdout.split()[0])
    return (painted - start) / 1e6


def median(mode):
    once(mode)  # warm the file cache
    return statistics.median(once(mode) for _ in range(runs))


liramond, bare, text = median("liramond"), median("bare"), median("text")
print(f"first paint (medians of {runs}): Liramond {liramond:.1f} ms, bare Qt window {bare:.1f} ms, "
      f"bare window with one label {text:.1f} ms")
print(f"ratio to the bare window {liramond / bare:.2f} (budget 1.50); "
      f"to the window with a label {liramond / text:.2f}")
