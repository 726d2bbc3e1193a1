#!/usr/bin/env bash
# The web build in a real browser: installs what it needs (tools/install-deps.sh
# --web), builds the page (tools/web-build.sh) and runs tools/web-check.cjs in
# Debian's headless Chromium, with playwright-core from npm in the build tree.
# Where Chromium cannot start it says so in one line and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --web
bash tools/web-build.sh
modules=build/web-check
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  npm install --prefix "$modules" --no-audit --no-fund --silent playwright-core@1.66.1 >/dev/null ||
    { echo "web-test: npm could not install playwright-core" >&2; exit 1; }
fi
status=0
NODE_PATH="$PWD/$modules/node_modules" node tools/web-check.cjs build/web || status=$?
if [ "$status" -eq 2 ]; then
  echo "web-test: skipped, Chromium does not start on this machine"
  exit 0
fi
[ "$status" -eq 0 ] || echo "web-test: the web check failed (above: the FAIL lines; screenshots in build/web)" >&2
exit "$status"
