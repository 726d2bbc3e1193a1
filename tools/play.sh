#!/usr/bin/env bash
# Installs what the game needs, builds it optimised and starts it in a window.
# Arguments are passed to the game (e.g. --play turning).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target woodshop -j "$(nproc)"
exec ./build/release/woodshop "$@"
