#!/usr/bin/env bash
# The web build in a real browser: installs what it needs (tools/install-deps.sh
# --web), builds the page (tools/web-build.sh) and runs tools/web-check.cjs in
# Debian's headless Chromium, driven by puppeteer-core from npm.
#   tools/web-test.sh [DIR [WOODSHOP]]   puppeteer-core in DIR/node_modules (default
#   build/web-check); WOODSHOP, the desktop program that records the run the page
#   replays (default build/dev/woodshop)
# The CTest test web.browser runs it with the build tree's tools folder and program. Where
# Chromium cannot start it says so in one line and exits 77 (a skip).
set -euo pipefail
cd "$(dirname "$0")/.."
modules="${1:-build/web-check}"
desktop="${2:-build/dev/woodshop}"
bash tools/install-deps.sh --web
WOODSHOP_WEB_JOBS="${WOODSHOP_WEB_JOBS:-6}" bash tools/web-build.sh
if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
  cmake -DPREFIX="$modules" -P cmake/InstallPuppeteer.cmake
  [ -f "$modules/node_modules/puppeteer-core/package.json" ] ||
    { echo "web-test: npm could not install puppeteer-core" >&2; exit 1; }
fi
status=0
NODE_PATH="$(cd "$modules" && pwd)/node_modules" node tools/web-check.cjs build/web "$desktop" || status=$?
# The check has said why in its one line.
[ "$status" -eq 2 ] && exit 77
[ "$status" -eq 0 ] || echo "web-test: the web check failed (above: the FAIL lines; screenshots in build/web)" >&2
exit "$status"
