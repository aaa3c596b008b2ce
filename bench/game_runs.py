"""Runs of the game for the benchmark scripts: headless races and windowed runs, each in a fresh data folder
past the tutorial, with the game's own peak memory (from /usr/bin/time, so a display server is left out)."""
import json
import os
import subprocess
import tempfile
import time

TUTORIAL_DONE = {"IsTutorialDone": {"type": "int", "value": 1}}


def fresh_data(folder, settings=None):
    with open(os.path.join(folder, "settings.json"), "w") as f:
        json.dump({**TUTORIAL_DONE, **(settings or {})}, f)


def _timed(cmd, env, peak_file):
    """Runs cmd; (wall seconds, peak RSS MB, stdout). /usr/bin/time goes right before the game in cmd."""
    start = time.perf_counter()
    done = subprocess.run(cmd, env=env, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"failed ({done.returncode}): {' '.join(cmd)}\n{done.stdout[-1000:]}{done.stderr[-2000:]}")
    with open(peak_file) as f:
        return wall, int(f.read().split()[-1]) / 1024.0, done.stdout


def headless(exe, args, seed, seconds):
    """A headless run: (wall seconds, peak RSS MB, report)."""
    with tempfile.TemporaryDirectory() as data:
        fresh_data(data)
        peak = os.path.join(data, "peak")
        cmd = ["/usr/bin/time", "-f", "%M", "-o", peak, exe, "--headless", "--data-dir", data, "--seed", str(seed),
               "--seconds", str(seconds), "--report", "-"] + args
        wall, peak_mb, out = _timed(cmd, None, peak)
        return wall, peak_mb, json.loads(out[out.index("{"):])


def windowed(exe, args, seconds, threads=0, window="1280x720", settings=None, offscreen=False, sound_file=None):
    """A run in a window under Xvfb (or SDL's offscreen driver): (report, peak RSS MB). `threads` sets
    LP_NUM_THREADS (0: the rasteriser's own choice); `sound_file` records the mix through OpenAL Soft's wave
    writer."""
    with tempfile.TemporaryDirectory() as data:
        fresh_data(data, settings)
        report_file = os.path.join(data, "report.json")
        peak = os.path.join(data, "peak")
        game = [exe, "--data-dir", data, "--seconds", str(seconds), "--window", window, "--report", report_file,
                "--log-level", "error"] + args
        cmd = ["/usr/bin/time", "-f", "%M", "-o", peak] + game
        env = dict(os.environ)
        env.pop("LP_NUM_THREADS", None)
        if threads > 0:
            env["LP_NUM_THREADS"] = str(threads)
        if sound_file:
            conf = os.path.join(data, "alsoft.conf")
            with open(conf, "w") as f:
                f.write(f"drivers = wave\n[wave]\nfile = {sound_file}\n")
            env["ALSOFT_CONF"] = conf
        if offscreen:
            env["SDL_VIDEODRIVER"] = "offscreen"
        else:
            cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {window}x24"] + cmd
        _, peak_mb, _ = _timed(cmd, env, peak)
        with open(report_file) as f:
            return json.load(f), peak_mb
