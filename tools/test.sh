#!/usr/bin/env bash
# Installs what the project needs, builds the tests and runs them all.
#   tools/test.sh        the development build (preset dev)
#   tools/test.sh asan   the same suite under ASan + UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash tools/install-deps.sh
# Headless: no sound card, no display server needed.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Under the sanitizers Mesa's software renderer draws on the calling thread:
# its worker threads, still alive at exit, can crash the leak checker's tracer.
if [ "$preset" = asan ]; then export LP_NUM_THREADS=0; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
