#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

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

# A Node.js from elsewhere (its own package carries npm and conflicts with
# Debian's npm) serves as well as Debian's.
present() {
  case "$1" in
    nodejs) command -v node >/dev/null 2>&1 && return 0 ;;
    npm) command -v npm >/dev/null 2>&1 && return 0 ;;
  esac
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
