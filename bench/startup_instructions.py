#!/usr/bin/env python3
"""Instructions of the two start-up children, counted by callgrind.

The wall-clock start-up moves by a third from run to run on a shared machine; the instructions a
child executes do not move at all, so they show what a change to the window's start is worth
before the noisy timing does. Each child (the program's main window and the empty main window of
startup_bench) runs once under callgrind on a copy of samples/, and the script prints its whole
count and where the counts go: the dynamic linker's work before main(), the font system's set-up,
the construction of the window, and the painting of its first frame.

    python3 bench/startup_instructions.py build-rel/bench/startup_bench

Needs valgrind. The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

# Inclusive counts of these functions, each a share of a child's start.
PARTS = [
    ("before main(): the dynamic linker", r"_dl_start\b"),
    ("the font system's set-up (fontconfig)", r"QFontDatabasePrivate::ensureFontDatabase\(\)"),
    ("QApplication", r"QApplication::QApplication\(int&, char\*\*, int\)"),
    ("the first frame's painting", r"QWidgetRepaintManager::paintAndFlush\(\)"),
    ("the font engines made", r"QFontDatabasePrivate::loadEngine\("),
    ("glyphs rasterised", r"QFontEngineFT::loadGlyph\("),
]


def sample_copy(source):
    root = tempfile.mkdtemp(prefix="tessary-instructions-")
    copy = os.path.join(root, "server")
    shutil.copytree(os.path.join(source, "samples"), copy)
    reg = os.path.join(copy, "registry.reg")
    with open(reg, encoding="latin-1") as f:
        text = f.read()
    text = re.sub(r'("Root Path"=")[^"]*(")', lambda m: m.group(1) + copy + "/" + m.group(2), text,
                  count=1)
    with open(reg, "w", encoding="latin-1") as f:
        f.write(text)
    return root, copy


def count(bench, which, folder, out):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env["TESSARY_REGISTRY"] = os.path.join(folder, "registry.reg")
    env["TESSARY_BENCH_PROGRAM_FOLDER"] = folder
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, bench,
                    "--startup-child=" + which], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                          check=True, capture_output=True, text=True).stdout
    total = 0
    parts = {}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+) \(\s*[\d.]+%\)\s+(.*)$", line)
        if not m:
            continue
        n = int(m.group(1).replace(",", ""))
        if "PROGRAM TOTALS" in m.group(2):
            total = n
            continue
        for name, pattern in PARTS:
            # The largest inclusive figure of a function is its outermost call.
            if re.search(pattern, m.group(2)) and n > parts.get(name, 0):
                parts[name] = n
    return total, parts


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: startup_instructions.py <path of startup_bench>")
    bench = os.path.abspath(sys.argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root, folder = sample_copy(source)
    try:
        empty_total, empty = count(bench, "empty", folder, os.path.join(root, "empty.out"))
        ours_total, ours = count(bench, "tessary", folder, os.path.join(root, "tessary.out"))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("| Instructions (millions) | Tessary | Empty main window |")
    print("|---|---|---|")
    print(f"| the whole child | {ours_total / 1e6:.1f} | {empty_total / 1e6:.1f} |")
    for name, _ in PARTS:
        print(f"| {name} | {ours.get(name, 0) / 1e6:.1f} | {empty.get(name, 0) / 1e6:.1f} |")
    print(f"\nRatio of the whole children: {ours_total / empty_total:.2f}")


if __name__ == "__main__":
    main()
