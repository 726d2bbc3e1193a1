#!/usr/bin/env bash
# Builds the release program, then runs the replay tests in the dev and asan
# builds: ReplayCliTest.ReleaseRecordingReplaysInThisBuild records a lathe run
# with build/release/woodshop and replays it with each build's own program
# (without a release build that test skips with one line).
#   tools/replay-across-builds.sh [dev asan ...]
set -euo pipefail
cd "$(dirname "$0")/.."
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-6}" --target woodshop
for preset in "${@:-dev asan}"; do
  for p in $preset; do
    cmake --preset "$p" >/dev/null
    cmake --build --preset "$p" -j "${JOBS:-6}" --target ws_app_tests woodshop
    "build/$p/tests/ws_app_tests" --gtest_filter='ReplayCliTest.*'
  done
done
