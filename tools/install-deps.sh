#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: only packages that are missing are installed.
#   tools/install-deps.sh [--web]   --web: also what the web build and its
#   browser check need (Emscripten, Chromium, Debian's source packages)
set -euo pipefail

web=0
[ "${1:-}" = --web ] && web=1

packages=(
  # toolchain
  g++ cmake make ccache pkg-config git
  # libraries
  libsdl2-dev libepoxy-dev libopenal-dev libbox2d-dev libpolyclipping-dev
  libglm-dev nlohmann-json3-dev libspng-dev libstb-dev libsqlite3-dev
  libspdlog-dev libfmt-dev libtinygltf-dev libx11-dev libxxhash-dev
  # tests and benchmarks; the model export tests check their files with admesh
  # and with the Khronos glTF validator, which the test run fetches with npm
  libgtest-dev libgmock-dev libbenchmark-dev admesh nodejs npm
  # runtime: font, software GL for the window without a GPU, headless X
  fonts-dejavu-core libegl1 libgl1-mesa-dri libegl-mesa0 xvfb xauth
  # real mouse input and a window killed from outside, in the window tests
  xdotool
)
# The web build compiles its libraries from Debian's source packages (unpacked
# by dpkg-source; SQLite's amalgamation is made with tclsh) with Debian's
# Emscripten; the browser check drives Debian's Chromium.
[ "$web" -eq 1 ] && packages+=(emscripten dpkg-dev tcl chromium)

# A Node.js from elsewhere (its own package carries npm and conflicts with
# Debian's npm) serves as well as Debian's.
present() {
  case "$1" in
    nodejs) command -v node >/dev/null 2>&1 && return 0 ;;
    npm) command -v npm >/dev/null 2>&1 && return 0 ;;
  esac
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# apt-get source needs the source lines in apt's list.
sources=/etc/apt/sources.list.d/woodshop-src.sources
refresh=0
if [ "$web" -eq 1 ] && [ ! -f "$sources" ]; then
  echo "install-deps: adding Debian's source packages to apt's list ($sources)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $SUDO tee "$sources" >/dev/null
  refresh=1
fi

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  [ "$refresh" -eq 0 ] || $SUDO apt-get update -q
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
