#!/usr/bin/env python3
"""Every speed, memory and start-up figure the game is held to, one run each, for one or two builds.

    bench/speed_targets.py --after build/default [--before /path/to/older/build/default] [--skip-long]

A build folder holds `korvane-drive` and `bench/korvane-bench`. Prints one markdown table: a row per
figure, a column per build, the target beside it, and the load average when the row was measured. The
300 s windowed memory runs take five minutes each; both builds run them side by side (`--skip-long`
leaves them out). Figures a build cannot report (an older one) show a dash.
"""
import argparse
import json
import os
import subprocess
import tempfile
import threading

import game_runs

HEADLESS_RACES = [  # seeds on which the autopilot lasts 300 s and the road is busy
    ("Highway", 8, ["--autopilot"]),
    ("HighwayTwoLanes", 0, ["--autopilot"]),
    ("SingleLaneTwoLanes", 9, ["--autopilot"]),
    ("HighwayNight", 8, ["--autopilot"]),
    ("HighwayNight", 0, []),  # the player standing still
]
WINDOW = "1280x720"


def load():
    return os.getloadavg()[0]


def headless(exe, road, seed, extra, seconds):
    return game_runs.headless(exe, ["--race", "NormalDrive", road] + extra, seed, seconds)


def slope(points):
    n = len(points)
    mx = sum(p[0] for p in points) / n
    my = sum(p[1] for p in points) / n
    sxx = sum((p[0] - mx) ** 2 for p in points)
    return sum((p[0] - mx) * (p[1] - my) for p in points) / sxx if sxx else float("nan")


def traffic_slope(bench):
    out = subprocess.run([bench, "--benchmark_filter=BM_TrafficFrame", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    rows = json.loads(out)["benchmarks"]
    points = [(r["live_cars"], r["per_frame"] * 1e6) for r in rows]  # per_frame is seconds
    return slope(points), points


def window_race(exe, threads, seconds, uncapped, sound_file=None):
    args = ["--race", "NormalDrive", "HighwayNight", "--autopilot"] + (["--uncapped"] if uncapped else [])
    return game_runs.windowed(exe, args, seconds, threads, WINDOW, sound_file=sound_file)


def start_window(exe):
    return game_runs.windowed(exe, [], 8, window=WINDOW)[0]


class Table:
    def __init__(self, labels):
        self.labels = labels
        self.rows = []

    def add(self, figure, target, cells, at_load):
        self.rows.append((figure, target, cells, at_load))
        print(f"  {figure}: {cells} (load {at_load:.1f})", flush=True)

    def print(self):
        print("\n| figure | target | " + " | ".join(self.labels) + " | load |")
        print("| --- | --- | " + " | ".join("---" for _ in self.labels) + " | --- |")
        for figure, target, cells, at_load in self.rows:
            print(f"| {figure} | {target} | " + " | ".join(cells) + f" | {at_load:.1f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--after", required=True, help="build folder")
    parser.add_argument("--before", help="build folder of an older build")
    parser.add_argument("--skip-long", action="store_true", help="leave out the 300 s windowed memory runs")
    opts = parser.parse_args()
    builds = [("before", opts.before)] if opts.before else []
    builds.append(("after", opts.after))
    exe = {name: os.path.join(folder, "korvane-drive") for name, folder in builds}
    bench = {name: os.path.join(folder, "bench", "korvane-bench") for name, folder in builds}
    table = Table([name for name, _ in builds])
    dash = "–"

    start = {name: headless(exe[name], "Highway", 0, [], 0) for name, _ in builds}
    table.add("headless start (`--race NormalDrive Highway --seconds 0`), s", "",
              [f"{start[n][0]:.3f}" for n, _ in builds], load())
    for road, seed, extra in HEADLESS_RACES:
        what = "autopilot" if extra else "standing"
        runs = {name: headless(exe[name], road, seed, extra, 300) for name, _ in builds}
        cells = []
        for name, _ in builds:
            wall, peak, report = runs[name]
            game = report["gameSeconds"]
            alone = game / max(wall - start[name][0], 1e-6)
            cells.append(f"{game / wall:.0f}× ({alone:.0f}× without start-up), {report['trafficPeak']} cars, "
                         f"{peak:.0f} MB")
        table.add(f"headless 300 s {road} {what}, seed {seed}", "≥ 1,000×, ≥ 25 cars (standing ≥ 50)", cells, load())

    cells = []
    for name, _ in builds:
        s, points = traffic_slope(bench[name])
        cells.append(f"{s:.2f} µs per car (" + ", ".join(f"{c:.0f}: {us:.0f} µs" for c, us in points) + ")")
    table.add("cost per traffic car per frame (`BM_TrafficFrame`, slope)", "≤ 1 µs", cells, load())

    for threads in (2, 0):
        cells = []
        for name, _ in builds:
            report, peak = window_race(exe[name], threads, 20, True)
            level = report.get("quality", dash)
            cells.append(f"{report['fps']:.1f} fps (level {level}, {report['drawCalls']} draws)")
        table.add(f"window, busy night race, uncapped, {'2 raster threads' if threads else 'all cores'}",
                  "≥ 60 fps" if threads else "≥ 120 fps", cells, load())

    cells = []
    for name, _ in builds:
        start_window(exe[name])  # fills the caches
        report = start_window(exe[name])
        first = report.get("firstFrameMs")
        garage = report.get("garageInteractiveMs")
        waits = report.get("startWaitsMs")
        beyond = f", garage {garage - waits:.0f} ms beyond the game's waits" if garage and waits else ""
        cells.append((f"first frame {first:.0f} ms" if first else dash) + beyond)
    table.add("window start (second launch, caches warm)", "≤ 150 ms; garage ≤ 1 s beyond the waits", cells, load())

    if not opts.skip_long:
        # Memory does not depend on the load, so both builds run these side by side, after the timed rows.
        long_runs = {}

        def long_run(name):
            with tempfile.TemporaryDirectory() as wav:
                long_runs[name] = window_race(exe[name], 0, 300, False, os.path.join(wav, "out.wav"))
        workers = [threading.Thread(target=long_run, args=(name,)) for name, _ in builds]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        table.add("window peak memory, 300 s night race with sound and music", "≤ 150 MB",
                  [f"{long_runs[n][1]:.0f} MB (race {long_runs[n][0].get('gameSeconds', 0):.0f} s)" for n, _ in builds],
                  load())
    table.add("headless peak memory, 300 s Highway autopilot race, seed 8", "≤ 40 MB",
              [f"{headless(exe[n], 'Highway', 8, ['--autopilot'], 300)[1]:.0f} MB" for n, _ in builds], load())
    table.print()


if __name__ == "__main__":
    main()
