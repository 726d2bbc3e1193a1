#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's own source packages with
# Debian's Emscripten, into a prefix outside the clone, keyed by each source
# package's version: a second run builds nothing. Header-only libraries come from
# their Debian headers, copied alone. Prints the prefix on its last line.
#   tools/web-deps.sh            (WOODSHOP_WEB_CACHE, default ~/.cache/woodshop-web)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${WOODSHOP_WEB_CACHE:-$HOME/.cache/woodshop-web}"
emver="$(emcc --version | sed -En '1s/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p')"
prefix="$cache/prefix-emscripten-$emver"
src="$cache/src"
jobs="${WOODSHOP_WEB_JOBS:-$(nproc)}"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/.stamps" "$src"

version_of() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1; }
# A folder name without the version's epoch.
plain() { echo "${1#*:}"; }

# fetch SOURCE: unpacks Debian's source package (with Debian's patches) once and
# prints its folder.
fetch() {
  local pkg="$1" ver dir
  ver="$(version_of "$pkg")"
  [ -n "$ver" ] || { echo "web-deps: no source package $pkg (is deb-src in apt's list?)" >&2; exit 1; }
  dir="$src/$pkg-$(plain "$ver")"
  if [ ! -d "$dir" ]; then
    local tmp="$src/.get-$pkg"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -q "$pkg=$ver" >/dev/null 2>&1) || { echo "web-deps: apt-get source $pkg failed" >&2; exit 1; }
    local unpacked
    unpacked="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)"
    mv "$unpacked" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# built PKG: true when PKG's present version is in the prefix already.
built() { [ -f "$prefix/.stamps/$1_$(plain "$(version_of "$1")")" ]; }
stamp() { touch "$prefix/.stamps/$1_$(plain "$(version_of "$1")")"; }

cmake_lib() {  # cmake_lib PKG SUBDIR cmake-args...
  local pkg="$1" sub="$2"; shift 2
  built "$pkg" && return 0
  local dir; dir="$(fetch "$pkg")"
  echo "web-deps: building $pkg"
  local b="$src/build-$pkg"
  rm -rf "$b"
  emcmake cmake -S "$dir/$sub" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  stamp "$pkg"
}

# ar_lib PKG FILES...: a static library of C files compiled alone (libraries whose
# own build wants more than the web has).
ar_lib() {
  local pkg="$1" lib="$2"; shift 2
  local dir; dir="$(fetch "$pkg")"
  echo "web-deps: building $pkg"
  local b="$src/build-$pkg"
  rm -rf "$b" && mkdir -p "$b"
  for f in "$@"; do emcc -O2 ${LIB_CFLAGS:-} -I"$dir" -c "$dir/$f" -o "$b/$(basename "${f%.c}").o"; done
  emar rcs "$prefix/lib/$lib" "$b"/*.o
}

if ! built zlib; then
  LIB_CFLAGS=-DZ_HAVE_UNISTD_H ar_lib zlib libz.a adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  dir="$(fetch zlib)"
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  stamp zlib
fi
if ! built libspng; then
  LIB_CFLAGS="-I$prefix/include" ar_lib libspng libspng.a spng/spng.c
  cp "$(fetch libspng)/spng/spng.h" "$prefix/include/"
  stamp libspng
fi
# Header-only: Debian's headers alone, never the host's whole include folder.
# Their CMake files find the headers relative to themselves, so they come along.
copy_headers() {  # copy_headers DEBIAN-PACKAGE CMAKE-NAME|- PATH...
  local pkg="$1" cm="$2"; shift 2
  local ver; ver="$(dpkg-query -W -f='${Version}' "$pkg")"
  [ -f "$prefix/.stamps/$pkg-headers_$(plain "$ver")" ] && return 0
  for p in "$@"; do cp -r "/usr/include/$p" "$prefix/include/"; done
  if [ "$cm" != - ]; then mkdir -p "$prefix/share/cmake" && cp -r "/usr/share/cmake/$cm" "$prefix/share/cmake/"; fi
  touch "$prefix/.stamps/$pkg-headers_$(plain "$ver")"
}
copy_headers libglm-dev glm glm
copy_headers nlohmann-json3-dev nlohmann_json nlohmann
if ! built libstb; then
  dir="$(fetch libstb)"
  echo "web-deps: building libstb"
  emmake make -C "$dir" -j"$jobs" libstb.a CC=emcc AR=emar MULTIARCH=wasm32 CFLAGS="-O2 -Wno-error=implicit-function-declaration" >"$src/build-libstb.log" 2>&1 ||
    { tail -20 "$src/build-libstb.log"; exit 1; }
  mkdir -p "$prefix/include/stb"
  cp "$dir"/*.h "$dir/libstb.a" "$prefix/include/stb/" && mv "$prefix/include/stb/libstb.a" "$prefix/lib/"
  stamp libstb
fi



cmake_lib box2d . -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib libpolyclipping cpp -DBUILD_SHARED_LIBS=OFF
cmake_lib fmtlib . -DFMT_DOC=OFF -DFMT_TEST=OFF
cmake_lib spdlog . -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF -Dfmt_DIR="$prefix/lib/cmake/fmt"
cmake_lib libsdl2 . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib tinygltf . -Dstb_LIBRARY="$prefix/lib/libstb.a" -Dstb_INCLUDE_DIR="$prefix/include/stb" -DTINYGLTF_BUILD_LOADER_EXAMPLE=OFF -DTINYGLTF_HEADER_ONLY=OFF -DBUILD_TESTING=OFF

if ! built xxhash; then
  ar_lib xxhash libxxhash.a xxhash.c
  cp "$(fetch xxhash)/xxhash.h" "$prefix/include/"
  stamp xxhash
fi

if ! built sqlite3; then
  dir="$(fetch sqlite3)"
  echo "web-deps: building sqlite3"
  b="$src/build-sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  # The amalgamation is made by host tools (tclsh, lemon), then compiled for the web.
  (cd "$b" && "$dir/configure" >/dev/null && make sqlite3.c >/dev/null) || { echo "web-deps: sqlite3 amalgamation failed" >&2; exit 1; }
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  stamp sqlite3
fi

# pkg-config files for the libraries the game finds that way.
mkdir -p "$prefix/lib/pkgconfig"
pc() {  # pc NAME CFLAGS LIBS
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 for the web build
Version: 0
Cflags: $2
Libs: $3
EOF
}
pc stb "-I$prefix/include/stb" "-L$prefix/lib -lstb"
pc libxxhash "-I$prefix/include" "-L$prefix/lib -lxxhash"
[ -f "$prefix/lib/pkgconfig/spng.pc" ] || pc spng "-I$prefix/include" "-L$prefix/lib -lspng -lz"
[ -f "$prefix/lib/pkgconfig/polyclipping.pc" ] || pc polyclipping "-I$prefix/include/polyclipping" "-L$prefix/lib -lpolyclipping"

echo "$prefix"
