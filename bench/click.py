#!/usr/bin/env python3
"""The whole click: the CPU time of every thread of the process from the press until it is idle
again, Liramond's activate and deactivate button against a plain Qt click, and what is left
against the font work's own floor.

Sides, each a process of its own executable with the same probe (probe.cpp, LD_PRELOAD) loaded:
  Liramond     build/Liramond/bin/liramond, its main window's button
  plain click  floors/plain_click.cpp (Qt Widgets alone): a button that changes its caption and,
               when activating, shows a message box with the same texts attached the same way
  C floor      floors/activation_floor.c: the twelve links and one cache refresh (deactivation:
               the unlinks, the folder, its cache), then the state file; its own CPU time
The probe presses and releases the mouse over the button (events posted to its window) and
waits until the process's CPU time stops growing (10 polls in a row, 10 ms apart, each finding
less than 0.5 ms more, above a poll's own 0.05-0.2 ms; the polls count on both sides
alike);
the sheet is answered outside the timed part. Each round runs the sides in alternating order
(A B C, C B A) and gives one figure per click:
  (Liramond's CPU - the plain click's CPU) / the C floor's CPU,
reported as the median with its quartiles, beside the three sides' own medians.

Left out: the display server's own work (Xvfb is another process), the first round (warm-up),
the C floor's process start-up and configuration loading, and the user's answer to the sheet.

Usage: bench/click.py BUILD [rounds]; run in bench/environment.sh's HOME, under an X server at
least 1600 pixels wide so that the two windows lie side by side (bench/run does both).
"""
import os
import statistics
import subprocess
import sys

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
platform = os.environ.get("QT_QPA_PLATFORM", "xcb")
PROBE = os.path.join(build, "bench", "libbench_probe.so")
FONTS = os.path.join(build, "Liramond", "Resources", "appFonts")
HOME = os.environ["HOME"]


class Side:
    def __init__(self, name, command):
        env = dict(os.environ, LD_PRELOAD=PROBE, LIRAMOND_PROBE="click",
                   LIRAMOND_PROBE_SETTLE="700")
        self.name = name
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1)
        self.threads = int(self.answer("paint").split()[-1])

    def answer(self, expected):
        for line in self.process.stdout:
            words = line.split()
            if words[:1] == ["probe"]:
                if words[1] != expected:
                    sys.exit(f"{self.name}: {line.strip()}")
                return line
        sys.exit(f"{self.name} ended (exit {self.process.wait()})")

    def send(self, command, expected):
        self.process.stdin.write(command + "\n")
        return self.answer(expected).split()

    def click(self, sheet):
        words = self.send("click", "click")
        if words[words.index("sheet") + 1] != ("1" if sheet else "0"):
            sys.exit(f"{self.name}: sheet {'missing' if sheet else 'shown'}")
        if sheet:
            self.send("answer", "answered")
        return float(words[2]), float(words[words.index("busy") + 1])

    def end(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.close()
        self.process.wait(timeout=30)


def floor(activating):
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "fonts", "floor")
    out = subprocess.run([os.path.join(build, "bench", "activation_floor"),
                          "activate" if activating else "deactivate", folder,
                          os.path.join(HOME, "floor-state.txt"), LIST],
                         check=True, capture_output=True, text=True).stdout.split()
    return float(out[1])


def quartiles(values):
    q = statistics.quantiles(values, n=4, method="inclusive")
    return f"median {q[1]:.2f} (IQR {q[0]:.2f}-{q[2]:.2f}, {len(values)} rounds)"


LIST = os.path.join(HOME, "click-fonts.txt")
with open(LIST, "w") as names:
    names.write("\n".join(os.path.join(FONTS, f) for f in sorted(os.listdir(FONTS))
                          if f.endswith(".ttf")))
liramond = Side("Liramond", [os.path.join(build, "Liramond", "bin", "liramond")])
plain = Side("plain click", [os.path.join(build, "bench", "plain_click"), "--at", "850"])
cpu = {(side, act): [] for side in ("liramond", "plain", "floor") for act in (True, False)}
for round in range(-1, rounds):
    order = ["liramond", "plain", "floor"]
    if round % 2:
        order.reverse()
    for activating in (True, False):
        for side in order:
            ms = (liramond.click(activating) if side == "liramond" else
                  plain.click(activating) if side == "plain" else (floor(activating),) * 2)
            if round >= 0:
                cpu[side, activating].append(ms)
liramond.end()
plain.end()
print(f"[{platform}] whole click, CPU of every thread from the press until idle; idle threads: "
      f"Liramond {liramond.threads}, plain click {plain.threads}")
for activating in (True, False):
    what = "activation  " if activating else "deactivation"
    for part, name in ((0, "until idle"), (1, "until the last busy poll")):
        lira, base, c = ([ms[part] for ms in cpu[s, activating]]
                         for s in ("liramond", "plain", "floor"))
        print(f"[{platform}]   {what}, {name}: Liramond {statistics.median(lira):.2f} ms, plain "
              f"Qt click {statistics.median(base):.2f} ms, C floor {statistics.median(c):.3f} ms")
        print(f"[{platform}]   {what}, {name}: (Liramond - plain click) / C floor: " +
              quartiles([(a - b) / f for a, b, f in zip(lira, base, c)]))
sys.stdout.flush()
