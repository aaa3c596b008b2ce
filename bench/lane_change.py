#!/usr/bin/env python3
"""Seconds a change of one lane (3.6 m) takes at 120 km/h with a turn button held, per car, measured from
the headless game's --trace: once with no handling upgrade and once fully upgraded.

    bench/lane_change.py [build/default/korvane-drive]

Each measurement is two free-roaming runs on the desert highway with button steering and automatic gears:
the first finds when the gas alone reaches 120 km/h, the second lets go of the gas then and holds Right.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/default/korvane-drive")
LANE = 3.6
TARGET_KMH = 120.0


def run(folder, car_index, record, script, seconds, seed):
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "settings.json"), "w") as f:
        json.dump({"IsTutorialDone": {"type": "int", "value": 1},
                   "3e3ac86e-e9ed-42b3-8291-bab97d9546dd": {"type": "int", "value": car_index}}, f)
    with open(os.path.join(data, "data.json"), "w") as f:
        json.dump({"saveCount": 1, "steering": 0, "funds": "MA==", "autoGears": True, "carData": [record],
                   "RoadsUnlocked": [0, 0, 0, 0], "SpinCarsUnlocked": []}, f)
    script_file = os.path.join(folder, "script.txt")
    with open(script_file, "w") as f:
        f.write(script)
    trace = os.path.join(folder, "trace.csv")
    report = os.path.join(folder, "report.json")
    subprocess.run([EXE, "--headless", "--seed", str(seed), "--race", "FreeRoaming", "Highway", "--seconds",
                    str(seconds), "--script", script_file, "--trace", trace, "--report", report, "--data-dir", data,
                    "--log-level", "none"], check=True)
    with open(report) as f:
        if json.load(f)["car"] != record["id"]:
            sys.exit("showroom place %d is not car %s: the catalogue is not in the order of cars.json" %
                     (car_index, record["id"]))
    with open(trace) as f:
        return [r for r in csv.DictReader(f)]


def measure(car_index, record, seed):
    with tempfile.TemporaryDirectory() as folder:
        rows = run(folder, car_index, record, "keydown up\nwait 60\n", 60, seed)
        reach = next((float(r["t"]) for r in rows if r["state"] == "Racing" and float(r["speedKmh"]) >= TARGET_KMH),
                     None)
        if reach is None:
            return None
        rows = run(folder, car_index, record, "keydown up\nwait %.2f\nkeyup up\nkeydown right\nwait 3\n" % reach,
                   reach + 3, seed)
    start = next((r for r in rows if r["state"] == "Racing" and float(r["steer"]) != 0.0), None)
    if start is None:
        return None
    t0, x0 = float(start["t"]), float(start["x"])
    for r in rows:
        if float(r["t"]) < t0:
            continue
        if r["state"] != "Racing":
            return None  # met traffic on the way
        if float(r["x"]) - x0 >= LANE:
            # Timed from the frame before the first steered step: the press lands at a frame.
            return float(r["t"]) - t0 + 0.02, float(start["speedKmh"]), float(r["heading"])
    return None


def main():
    with open(os.path.join(ROOT, "assets/cars.json")) as f:
        cars = json.load(f)["cars"]
    print("| car | handling | seconds for 3.6 m | km/h at the press | heading then (deg) |")
    print("| --- | --- | --- | --- | --- |")
    for index, car in enumerate(cars):
        levels = len(car.get("handlingUpgrades", []))
        for level in (0, levels):
            record = {"id": car["id"], "HandlingUpgradeLevel": level}
            handling = car["handling"] + (car["handlingUpgrades"][level - 1]["bonus"] if level else 0.0)
            result = None
            for seed in range(10):
                result = measure(index, record, seed)
                if result:
                    break
            name = "%s%s" % (car["name"], " (handling fully upgraded)" if level else "")
            if result:
                print("| %s | %.2f | %.2f | %.0f | %.1f |" % (name, handling, result[0], result[1], result[2]))
            else:
                print("| %s | %.2f | no clean run | | |" % (name, handling))


if __name__ == "__main__":
    main()
