#!/usr/bin/env python3
"""Seeded headless races with two binaries, reports compared: a pure speed-up leaves them identical.

    bench/seeded_reports.py --before /work/before/build/default/korvane-drive --after build/default/korvane-drive

Each race runs in a fresh data folder past the tutorial. Fields that differ per run whatever the binary (the
timing of windowed runs, the car's instance id) are left out. Prints one line per race and exits non-zero when
any report differs.
"""
import argparse
import sys

import game_runs

ROADS = ["Highway", "HighwayTwoLanes", "SingleLaneTwoLanes", "HighwayNight"]
SEEDS = [0, 3, 7]
IGNORED = {"car", "frameMs", "updateMs", "renderMs", "fps", "renderedFrames"}


def races():
    for road in ROADS:
        for seed in SEEDS:
            yield f"{road} autopilot seed {seed}", seed, ["--race", "NormalDrive", road, "--autopilot"]
    for seed in SEEDS:
        yield f"HighwayNight standing seed {seed}", seed, ["--race", "NormalDrive", "HighwayNight"]
    for seed in (0, 7):
        yield f"FreeRoaming Highway seed {seed}", seed, ["--race", "FreeRoaming", "Highway", "--autopilot"]
        yield f"TimeAttack Highway seed {seed}", seed, ["--race", "TimeAttack", "Highway", "--autopilot"]


def report(exe, seed, args, seconds):
    r = game_runs.headless(exe, args, seed, seconds)[2]
    return {k: v for k, v in r.items() if k not in IGNORED}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", default="/work/before/build/default/korvane-drive")
    parser.add_argument("--after", default="build/default/korvane-drive")
    parser.add_argument("--seconds", type=float, default=300)
    opts = parser.parse_args()
    differing = 0
    for name, seed, args in races():
        a = report(opts.before, seed, args, opts.seconds)
        b = report(opts.after, seed, args, opts.seconds)
        if a == b:
            print(f"same       {name}", flush=True)
            continue
        differing += 1
        changed = {k: (a.get(k), b.get(k)) for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)}
        print(f"DIFFERENT  {name}: {changed}", flush=True)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
