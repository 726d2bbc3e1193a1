#!/usr/bin/env bash
# Builds the game for the web: the libraries once (tools/web-deps.sh, cached
# outside the clone), then the game's own sources with the web preset. The page
# is build/web/woodshop.html; tools/web.sh builds and serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$(bash tools/web-deps.sh | tail -1)"
export WOODSHOP_WEB_PREFIX="$prefix"
cmake --preset web >/dev/null
cmake --build --preset web -j"${WOODSHOP_WEB_JOBS:-$(nproc)}"
ls -l build/web/woodshop.html build/web/woodshop.js build/web/woodshop.wasm build/web/woodshop.data
