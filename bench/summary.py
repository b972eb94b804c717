#!/usr/bin/env python3
"""Prints the benchmarks' table of ratios from Google Benchmark's JSON output.

    bench/summary.py OUT.json...

Every benchmark with a row label "measured|against|unit" (SetRow in
bench/bench_support.h) gives one row a size, from its counters "measured",
"against", "ratio" and "goal"; of a repeated benchmark, the medians. Rows
stand in the order the benchmarks ran, the sizes of one measurement
together; one with a "growth goal" is followed by its ratio at the largest
size against that at the smallest. Exits with 1 when a goal was missed or a
benchmark failed.
"""
import json
import sys


def value(n, unit):
    if unit == "ms":
        return f"{n:.2f} ms"
    if unit != "bytes":
        return f"{n:.0f} {unit}"
    return f"{n / 1024:.0f} KiB" if n < 1024 * 1024 else f"{n / 1048576:.1f} MiB"


def main(paths):
    groups = {}  # (name, label): [(size, size's name, run)]
    failed = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for run in json.load(f)["benchmarks"]:
                if run.get("error_occurred"):
                    failed.append(f"{run['run_name']}: {run['error_message']}")
                elif run.get("label", "").count("|") == 2 and (
                    run.get("repetitions", 1) == 1
                    or run.get("aggregate_name") == "median"
                ):
                    # "name/argname:n/..."
                    name, arg = run["run_name"].split("/")[:2]
                    arg_name, _, n = arg.partition(":")
                    key = (name, run["label"])
                    groups.setdefault(key, []).append((int(n), arg_name, run))

    rows = []
    for (name, label), sizes in groups.items():
        measured, against, unit = label.split("|")
        for n, arg_name, run in sizes:
            rows.append((name, f"{n:,} {arg_name}",
                         f"{measured} {value(run['measured'], unit)}",
                         f"{against} {value(run['against'], unit)}",
                         run["ratio"], run.get("goal", 0)))
        (n0, arg_name, first), (n1, _, last) = sizes[0], sizes[-1]
        if last.get("growth goal") and n1 > n0:
            rows.append((name, f"{n1:,} against {n0:,} {arg_name.split()[0]}",
                         f"ratio to {against} {last['ratio']:.2f}",
                         f"ratio to {against} {first['ratio']:.2f}",
                         last["ratio"] / first["ratio"], last["growth goal"]))

    print("| benchmark | size | measured | against | ratio | goal |")
    print("|---|---|---|---|---:|---|")
    missed = False
    for name, size, measured, against, ratio, goal in rows:
        verdict = ""
        if goal:
            missed |= ratio > goal
            verdict = f"≤ {goal:g}, " + ("MISSED" if ratio > goal else "met")
        print(f"| {name} | {size} | {measured} | {against} | {ratio:.2f} | {verdict} |")
    for failure in failed:
        print(f"\nfailed: {failure}")
    if missed:
        print("\nsome goals were missed")
    return 1 if missed or failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
