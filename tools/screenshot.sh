#!/usr/bin/env bash
# Takes a screenshot of the game without a display server (SDL's offscreen
# driver on Mesa's software GL): tools/screenshot.sh OUT.png [game options]
# e.g. tools/screenshot.sh /tmp/lathe.png --play turning --after-frames 240
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?usage: tools/screenshot.sh OUT.png [game options]}"
shift
cmake --preset dev >/dev/null
cmake --build --preset dev --target woodshop -j "$(nproc)" >/dev/null
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ./build/dev/woodshop --data-dir "$(mktemp -d)" \
  --screenshot "$out" --after-frames 120 "$@"
