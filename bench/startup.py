#!/usr/bin/env python3
"""Start-up of the program against Qt floors, offscreen and under Xvfb, in one run.

First paint: the time from just before a fresh process is spawned to the end of the delivery that
carried the first paint of its window (paint and flush to the display done), for the program's
main window against a plain Qt window of the same size with one label (the floor that also pays
for Qt's font system, which any window with text starts) and a bare one. The three sides run
interleaved (L M B L M B ...), each start in a fresh process, from one warmed file cache; each
round gives a pair of ratios, and the medians of the ratios are reported with their spread.
Idle memory: the peak resident size (VmHWM) after the first paint and a settle of the event loop,
beside the label window's, interleaved the same way.

Left out: what the display server does after the flush (compositing, the screen's refresh), the
process's teardown, and the dynamic linking that all three sides share (one executable).

Usage: bench/startup.py [build-dir] [rounds] [memory-rounds] [settle-ms]
With LIRAMOND_BENCH_BEFORE=<other build-dir> in the environment, that build's program runs as a
fourth side in the same rounds (a before/after comparison of two versions, interleaved).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 31
memory_rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
settle_ms = int(sys.argv[4]) if len(sys.argv) > 4 else 700
probe = os.path.join(build, "bench", "startup_bench")
before = os.environ.get("LIRAMOND_BENCH_BEFORE")
PROBES = {"liramond": (probe, "liramond"), "label": (probe, "label"), "bare": (probe, "bare")}
if before:
    PROBES["before"] = (os.path.join(os.path.abspath(before), "bench", "startup_bench"), "liramond")
SIDES = tuple(PROBES)


def environment(platform):
    home = tempfile.mkdtemp(prefix="liramond-bench-")
    os.chmod(home, 0o700)
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=home,
               QT_QPA_PLATFORM=platform)
    return env


def start(env, side, settle=0):
    """(ms from spawn to first paint, peak RSS in kB) of one fresh process."""
    program, mode = PROBES[side]
    spawned = time.monotonic_ns()
    out = subprocess.run([program, mode, str(settle)], env=env, check=True, capture_output=True,
                         text=True, timeout=60).stdout.split()
    return (int(out[0]) - spawned) / 1e6, int(out[1])


def spread(values):
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return f"IQR {q[0]:.2f}-{q[2]:.2f}, min {min(values):.2f}, max {max(values):.2f}"


def measure(platform):
    env = environment(platform)
    for mode in SIDES:  # warm the file cache and fontconfig's caches
        start(env, mode)
    times = {mode: [] for mode in SIDES}
    for _ in range(rounds):
        for mode in SIDES:
            times[mode].append(start(env, mode)[0])
    to_label = [a / b for a, b in zip(times["liramond"], times["label"])]
    to_bare = [a / b for a, b in zip(times["liramond"], times["bare"])]
    med = {mode: statistics.median(v) for mode, v in times.items()}
    print(f"[{platform}] first paint, medians of {rounds} interleaved rounds: "
          f"Liramond {med['liramond']:.1f} ms, label window {med['label']:.1f} ms, "
          f"bare window {med['bare']:.1f} ms")
    print(f"[{platform}]   Liramond / label window: median ratio {statistics.median(to_label):.2f} "
          f"({spread(to_label)})")
    print(f"[{platform}]   Liramond / bare window:  median ratio {statistics.median(to_bare):.2f} "
          f"({spread(to_bare)})")
    if before:
        to_before = [a / b for a, b in zip(times["liramond"], times["before"])]
        label_before = [a / b for a, b in zip(times["before"], times["label"])]
        print(f"[{platform}]   before ({before}): {med['before']:.1f} ms; its ratio to the label "
              f"window {statistics.median(label_before):.2f} ({spread(label_before)})")
        print(f"[{platform}]   Liramond / before: median ratio {statistics.median(to_before):.2f} "
              f"({spread(to_before)})")
    rss = {side: [] for side in ("liramond", "label", "before") if side in PROBES}
    for _ in range(memory_rounds):
        for mode in rss:
            rss[mode].append(start(env, mode, settle_ms)[1] / 1024)
    ratio = [a / b for a, b in zip(rss["liramond"], rss["label"])]
    print(f"[{platform}] idle peak RSS after the first paint and {settle_ms} ms, medians of "
          f"{memory_rounds}: Liramond {statistics.median(rss['liramond']):.1f} MiB, "
          f"label window {statistics.median(rss['label']):.1f} MiB; median ratio "
          f"{statistics.median(ratio):.2f} ({spread(ratio)})")
    if before:
        print(f"[{platform}]   before: {statistics.median(rss['before']):.1f} MiB")
    sys.stdout.flush()


if len(sys.argv) > 5 and sys.argv[5] == "--inner":
    measure(os.environ["QT_QPA_PLATFORM"])
    sys.exit(0)

measure("offscreen")
# Under Xvfb: the same, in a child run inside xvfb-run's server.
subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable,
                os.path.abspath(__file__), build, str(rounds), str(memory_rounds), str(settle_ms),
                "--inner"], env=dict(os.environ, QT_QPA_PLATFORM="xcb"), check=True)
