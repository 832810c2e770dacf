#!/usr/bin/env python3
"""First whole paint, idle memory and idle threads of Liramond against a plain Qt label window.

Both sides are fresh processes of their own executables: the installed-layout program
(build/Liramond/bin/liramond) and bench/floors/label_window.cpp, linked with Qt Widgets alone and
the size of the main window, with one line of text. The same probe (probe.cpp, LD_PRELOAD) is
loaded into both.

First paint: from just before the process is spawned to the end of the delivery that carried the
first paint of a window (paint and flush to the display done). Idle: after the first paint and
SETTLE ms of event loop, the resident size (VmRSS), its peak (VmHWM) and the number of threads.
Sides alternate A B, B A, each pair gives one ratio; the median ratio is printed with its
quartiles. A third side, the label window with the specimen's scroll bar added, is timed in the
same rounds for reference (what the scroll bar alone costs).

Left out: what the display server does after the flush (compositing, the screen's refresh), the
process's teardown, and the first start of each side (warm-up: file cache and fontconfig caches).

Usage: bench/startup.py BUILD [pairs] [memory-pairs] [settle-ms]; run under xvfb-run for X11,
with QT_QPA_PLATFORM=offscreen for the offscreen figures (bench/run does both).
"""
import os
import statistics
import subprocess
import sys
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 31
memory_pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
settle_ms = int(sys.argv[4]) if len(sys.argv) > 4 else 700
SIDES = {
    "liramond": [os.path.join(build, "Liramond", "bin", "liramond")],
    "label": [os.path.join(build, "bench", "label_window")],
    "label+scroll bar": [os.path.join(build, "bench", "label_window"), "scrollbar"],
}
if os.environ.get("LIRAMOND_BENCH_BEFORE"):
    SIDES["before"] = [os.path.join(os.path.abspath(os.environ["LIRAMOND_BENCH_BEFORE"]),
                                    "Liramond", "bin", "liramond")]
PROBE = os.path.join(build, "bench", "libbench_probe.so")
platform = os.environ.get("QT_QPA_PLATFORM", "xcb")


def start(side, settle):
    """One fresh process: (ms to first paint, {rss, hwm, threads})."""
    env = dict(os.environ, LD_PRELOAD=PROBE, LIRAMOND_PROBE="paint",
               LIRAMOND_PROBE_SETTLE=str(settle))
    spawned = time.monotonic_ns()
    run = subprocess.run(SIDES[side], env=env, capture_output=True, text=True, timeout=60)
    for line in run.stdout.splitlines():
        words = line.split()
        if words[:2] == ["probe", "paint"]:
            figures = dict(zip(words[3::2], map(int, words[4::2])))
            return (int(words[2]) - spawned) / 1e6, figures
    sys.exit(f"{side}: no first paint reported (exit {run.returncode}): {run.stderr[-400:]}")


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return f"median {q[1]:.2f} (IQR {q[0]:.2f}-{q[2]:.2f}, {len(values)} pairs)"


def alternating(count, settle, others=()):
    """Runs liramond and label alternately, A B then B A; others after each pair."""
    results = {side: [] for side in ("liramond", "label", *others)}
    for side in results:  # warm-up
        start(side, settle)
    for pair in range(count):
        order = ("liramond", "label") if pair % 2 == 0 else ("label", "liramond")
        for side in (*order, *others):
            results[side].append(start(side, settle))
    return results


others = [side for side in SIDES if side not in ("liramond", "label")]
paint = alternating(pairs, 0, others)
ms = {side: [t for t, _ in runs] for side, runs in paint.items()}
print(f"[{platform}] first whole paint, medians: " +
      ", ".join(f"{side} {statistics.median(v):.1f} ms" for side, v in ms.items()))
print(f"[{platform}]   Liramond / label window: ratio " +
      quartiles([a / b for a, b in zip(ms["liramond"], ms["label"])]))
for side in others:
    print(f"[{platform}]   {side} / label window: ratio " +
          quartiles([a / b for a, b in zip(ms[side], ms["label"])]))

idle = alternating(memory_pairs, settle_ms, [s for s in others if s == "before"])
rss = {side: [f["rss"] / 1024 for _, f in runs] for side, runs in idle.items()}
hwm = {side: [f["hwm"] / 1024 for _, f in runs] for side, runs in idle.items()}
threads = {side: statistics.median(f["threads"] for _, f in runs) for side, runs in idle.items()}
print(f"[{platform}] idle after the first paint and {settle_ms} ms, medians: " +
      ", ".join(f"{side} RSS {statistics.median(rss[side]):.1f} MiB (peak "
                f"{statistics.median(hwm[side]):.1f}), {threads[side]:.0f} threads"
                for side in idle))
print(f"[{platform}]   idle RSS Liramond / label window: ratio " +
      quartiles([a / b for a, b in zip(rss["liramond"], rss["label"])]))
print(f"[{platform}]   peak RSS Liramond / label window: ratio " +
      quartiles([a / b for a, b in zip(hwm["liramond"], hwm["label"])]))
sys.stdout.flush()
