#!/usr/bin/env python3
"""Launch to the first frame shown: the game beside a bare SDL2 + GL program
that opens the same window, clears it and swaps (bench/startup/BareWindow.cpp).

Builds both with the release preset, then starts each afresh --runs times,
alternating, each in a window on SDL's offscreen driver (or the display given),
and takes the time from the process start to the return of its first
SDL_GL_SwapWindow, noted by a probe preloaded into it (FirstSwapProbe.c).
Prints the medians and the game's ratio to the bare program, for a launch
with an empty data folder and for one whose folder a launch before has used.

  bench/startup-vs-bare.py [--runs 7] [--no-build] [--game PATH]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")


def build():
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "-j6", "--target", "woodshop", "ws_bare_window",
                    "ws_first_swap_probe"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def first_frame_ms(command, env_extra):
    """Milliseconds from starting `command` to the return of its first swap."""
    with tempfile.NamedTemporaryFile(prefix="ws_first_swap_", delete=False) as mark:
        mark_path = mark.name
    env = dict(os.environ)
    env.update(env_extra)
    env["LD_PRELOAD"] = os.path.join(BUILD, "bench", "libws_first_swap_probe.so")
    env["WOODSHOP_FIRST_SWAP_FILE"] = mark_path
    try:
        start = time.monotonic_ns()
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        with open(mark_path) as f:
            shown = f.read().strip()
        if not shown:
            sys.exit(f"{command[0]} showed no frame (status {done.returncode}): {done.stderr.strip()[-400:]}")
        return (int(shown) - start) / 1e6
    finally:
        os.unlink(mark_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--game", default=os.path.join(BUILD, "woodshop"), help="the game program to start")
    args = parser.parse_args()
    if not args.no_build:
        build()
    env = {"ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy"}
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    bare = [os.path.join(BUILD, "bench", "ws_bare_window")]
    game = [args.game, "--frames", "2"]
    results = {"bare": [], "game, empty data folder": [], "game, data folder used before": []}
    for _ in range(args.runs):
        results["bare"].append(first_frame_ms(bare, env))
        with tempfile.TemporaryDirectory(prefix="ws_launch_") as data:
            results["game, empty data folder"].append(first_frame_ms(game + ["--data-dir", data], env))
            # The workers' share (and any cache) ends before this run quits.
            results["game, data folder used before"].append(first_frame_ms(game + ["--data-dir", data], env))
    base = statistics.median(results["bare"])
    for name, times in results.items():
        median = statistics.median(times)
        print(f"{name:32s} median {median:7.1f} ms  ({' '.join(f'{t:.0f}' for t in times)})  "
              f"{median / base:4.2f} x bare")


if __name__ == "__main__":
    main()
