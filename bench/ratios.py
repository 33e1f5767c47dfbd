#!/usr/bin/env python3
"""The ratios of each benchmark to its floor, from one run's JSON output.

    save_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
        --benchmark_out=run.json --benchmark_out_format=json
    python3 bench/ratios.py run.json

A ratio is taken from the same statistic of both (min with min, median with median), wall time.
"""
import json
import re
import sys

# A benchmark and the one it is compared with: BM_Load/10 with BM_LoadFloor/10, and so on.
PAIRS = [
    (re.compile(r"^BM_(Load|Save)/(\d+)$"), lambda m: f"BM_{m.group(1)}Floor/{m.group(2)}"),
    (re.compile(r"^BM_Review/(\d+)$"), lambda m: f"BM_Save/{m.group(1)}"),
    (re.compile(r"^BM_DryRun/(\d+)$"), lambda m: f"BM_CatScripts/{m.group(1)}"),
    (re.compile(r"^BM_ProcessStartToWindowShown/TessaryMainWindow(.*)$"),
     lambda m: f"BM_ProcessStartToWindowShown/EmptyMainWindow{m.group(1)}"),
    (re.compile(r"^BM_TessaryMainWindow$"), lambda m: "BM_EmptyMainWindow"),
]


def unit_factor(unit):
    return {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    stats = {}
    for run in runs:
        if run.get("run_type") != "aggregate":
            continue
        name = run["run_name"]
        stats.setdefault(name, {})[run["aggregate_name"]] = (
            run["real_time"] * unit_factor(run["time_unit"]))
    rows = []
    for name in stats:
        for pattern, floor_of in PAIRS:
            m = pattern.match(name)
            if m and floor_of(m) in stats:
                rows.append((name, floor_of(m)))
    def order(row):
        base, _, size = row[0].partition("/")
        return (base, int(size) if size.isdigit() else 0, size)
    rows.sort(key=order)
    if not rows:
        sys.exit("no benchmark with its floor in " + path +
                 " (run with --benchmark_repetitions so that aggregates are written)")
    print("| Benchmark | min | median | Floor | min | median | Ratio min | Ratio median |")
    print("|---|---|---|---|---|---|---|---|")
    for name, floor in rows:
        a, b = stats[name], stats[floor]
        def fmt(us):
            return f"{us / 1e3:.2f} ms" if us >= 1000 else f"{us:.1f} µs"
        cells = [name, fmt(a.get("min", float("nan"))), fmt(a["median"]),
                 floor, fmt(b.get("min", float("nan"))), fmt(b["median"]),
                 f"{a.get('min', float('nan')) / b.get('min', float('nan')):.2f}",
                 f"{a['median'] / b['median']:.2f}"]
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
