#!/usr/bin/env python3
"""Headless races through the runner, start-up included: the median of N runs of each race.

    bench/headless_races.py [--exe build/default/korvane-drive] [--runs 5] [--seconds 300]

Each run gets a fresh data folder past the tutorial, so no ghost and no record carry over. Prints, per race,
the median wall time, game seconds per wall second, the peak resident memory and the report's traffic counts.
"""
import argparse
import statistics

import game_runs

RACES = [
    ("Highway autopilot", ["--race", "NormalDrive", "Highway", "--autopilot"]),
    ("HighwayTwoLanes autopilot", ["--race", "NormalDrive", "HighwayTwoLanes", "--autopilot"]),
    ("SingleLaneTwoLanes autopilot", ["--race", "NormalDrive", "SingleLaneTwoLanes", "--autopilot"]),
    ("HighwayNight autopilot", ["--race", "NormalDrive", "HighwayNight", "--autopilot"]),
    ("HighwayNight standing", ["--race", "NormalDrive", "HighwayNight"]),
]


def run_once(exe, args, seconds, seed):
    return game_runs.headless(exe, args, seed, seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", default="build/default/korvane-drive")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--only", default="")
    opts = parser.parse_args()
    print("| race | median wall s | game s per wall s | peak RSS MB | traffic placed | traffic peak | score |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for name, args in RACES:
        if opts.only and opts.only not in name:
            continue
        runs = [run_once(opts.exe, args, opts.seconds, opts.seed) for _ in range(opts.runs)]
        wall = statistics.median(r[0] for r in runs)
        report = runs[0][2]
        print(f"| {name} | {wall:.3f} | {opts.seconds / wall:.0f} | {max(r[1] for r in runs):.0f} | "
              f"{report['trafficPlaced']} | {report['trafficPeak']} | {report['score']} |", flush=True)


if __name__ == "__main__":
    main()
