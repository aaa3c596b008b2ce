#!/usr/bin/env python3
"""Windowed races under Xvfb (or SDL's offscreen driver), one markdown table row per run from the run report.

    bench/window_race.py [--exe build/default/korvane-drive] [--road HighwayNight ...] [--seconds 30]
                         [--threads 2 ...] [--uncapped | --max-fps N] [--quality N] [--runs 1] [--label after]

Each run gets a fresh data folder past the tutorial (and the quality level, if given), drives the autopilot
in a normal-drive race and prints the report's per-frame averages (after its warm-up frames): fps, frame,
update (game code with its fixed steps), physics, submit and present milliseconds, draw calls and triangles,
then the game's peak resident memory (from /usr/bin/time, the display server left out) and the 1-minute
load average at the end of the run. `--threads` sets LP_NUM_THREADS, the software rasteriser's threads
(0: the rasteriser's own choice). An older binary without a figure prints a dash there, so `--exe` of a
build from before can be compared row by row.
"""
import argparse
import os

import game_runs

ROADS = ["Highway", "HighwayTwoLanes", "SingleLaneTwoLanes", "HighwayNight"]
COLUMNS = ["fps", "frameMs", "updateMs", "physicsMs", "submitMs", "presentMs", "drawCalls", "triangles"]


def figure(report, key):
    value = report.get(key)
    if value is None:
        return "–"
    if key in ("drawCalls", "triangles"):
        return f"{value:,}"
    return f"{value:.1f}" if key == "fps" else f"{value:.2f}"


def run_once(opts, road, threads):
    args = ["--race", "NormalDrive", road, "--autopilot", "--seed", str(opts.seed)]
    if opts.uncapped:
        args.append("--uncapped")
    elif opts.max_fps:
        args += ["--max-fps", str(opts.max_fps)]
    settings = {"GfxQuality": {"type": "int", "value": opts.quality}} if opts.quality is not None else None
    report, peak_mb = game_runs.windowed(opts.exe, args, opts.seconds, threads, opts.window, settings, opts.offscreen)
    return report, peak_mb, os.getloadavg()[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default="build/default/korvane-drive")
    parser.add_argument("--label", default="", help="names the binary in the first column")
    parser.add_argument("--road", action="append", choices=ROADS, help="repeat for several; default all")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--threads", type=int, action="append", help="LP_NUM_THREADS; repeat for several")
    pace = parser.add_mutually_exclusive_group()
    pace.add_argument("--uncapped", action="store_true")
    pace.add_argument("--max-fps", type=int, default=0)
    parser.add_argument("--quality", type=int, help="GfxQuality 0-5 (default: the profile's)")
    parser.add_argument("--window", default="1280x720")
    parser.add_argument("--offscreen", action="store_true", help="SDL's offscreen driver instead of Xvfb")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--no-header", action="store_true")
    opts = parser.parse_args()

    if not opts.no_header:
        print("| binary | road | threads | fps | frame ms | update ms | physics ms | submit ms | present ms | draws "
              "| triangles | peak RSS MB | load |")
        print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    label = opts.label or opts.exe
    for road in opts.road or ROADS:
        for threads in opts.threads or [0]:
            for _ in range(opts.runs):
                report, peak_mb, load = run_once(opts, road, threads)
                cells = [figure(report, key) for key in COLUMNS]
                print(f"| {label} | {road} | {threads or 'all'} | " + " | ".join(cells) +
                      f" | {peak_mb:.0f} | {load:.1f} |", flush=True)


if __name__ == "__main__":
    main()
