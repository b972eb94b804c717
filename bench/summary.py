#!/usr/bin/env python3
"""Prints the benchmarks' table of ratios from Google Benchmark's JSON output.

    bench/summary.py OUT.json...

A benchmark that set a row (bench/bench_support.h, SetRow) gives one row a
size, from its label "measured|against|unit" and its counters "measured",
"against", "ratio", "goal" and "growth goal"; of a repeated one, the
medians. Rows stand in the order the benchmarks ran, the sizes of one
measurement together. Exits with 1 when a goal was missed or a benchmark
failed.
"""
import json
import sys


def value_text(n, unit):
    if unit != "bytes":
        return f"{n:.2f} ms" if unit == "ms" else f"{n:.0f} {unit}"
    if n < 1024 * 1024:
        return f"{n / 1024:.0f} KiB"
    return f"{n / (1024 * 1024):.1f} MiB"


def goal_text(ratio, goal):
    if not goal:
        return ""
    return f"≤ {goal:g}, " + ("met" if ratio <= goal else "MISSED")


def main(paths):
    groups = {}  # (name, label): [(size, counters)], in the order run
    failed = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            runs = json.load(f)["benchmarks"]
        for run in runs:
            if run.get("error_occurred"):
                failed.append(f"{run['run_name']}: {run.get('error_message')}")
                continue
            label = run.get("label", "")
            repeated = run.get("repetitions", 1) > 1
            if label.count("|") != 2 or (
                repeated and run.get("aggregate_name") != "median"
            ):
                continue
            # "name/argname:n/..." as ("name", "n argname")
            parts = run["run_name"].split("/")
            arg_name, _, n = parts[1].partition(":")
            groups.setdefault((parts[0], label), []).append((int(n), arg_name, run))

    rows = []
    for (name, label), sizes in groups.items():
        measured, against, unit = label.split("|")
        for n, arg_name, run in sizes:
            rows.append(
                (
                    name,
                    f"{n:,} {arg_name}",
                    f"{measured} {value_text(run['measured'], unit)}",
                    f"{against} {value_text(run['against'], unit)}",
                    run["ratio"],
                    run.get("goal", 0),
                )
            )
        growth_goal = sizes[-1][2].get("growth goal", 0)
        if growth_goal and len(sizes) > 1:
            (n0, arg_name, first), (n1, _, last) = sizes[0], sizes[-1]
            rows.append(
                (
                    name,
                    f"{n1:,} against {n0:,} {arg_name.split()[0]}",
                    f"ratio to {against} {last['ratio']:.2f}",
                    f"ratio to {against} {first['ratio']:.2f}",
                    last["ratio"] / first["ratio"],
                    growth_goal,
                )
            )

    print("| benchmark | size | measured | against | ratio | goal |")
    print("|---|---|---|---|---:|---|")
    missed = False
    for name, size, measured, against, ratio, goal in rows:
        verdict = goal_text(ratio, goal)
        missed |= verdict.endswith("MISSED")
        print(f"| {name} | {size} | {measured} | {against} | {ratio:.2f} | {verdict} |")
    for failure in failed:
        print(f"\nfailed: {failure}")
    if missed:
        print("\nsome goals were missed")
    return 1 if missed or failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
