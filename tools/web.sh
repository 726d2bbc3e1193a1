#!/usr/bin/env bash
# Builds the web page (tools/web-build.sh) and serves it on this machine:
# open the address it prints (a phone on the same network needs the port
# forwarded, e.g. `adb reverse tcp:8023 tcp:8023`).
#   tools/web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --web
bash tools/web-build.sh
port="${1:-8023}"
echo "web: http://127.0.0.1:$port/woodshop.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
