# The libraries of the web build, under the names the desktop build finds them by.
# tools/web-deps.sh builds them from Debian's sources into WOODSHOP_WEB_PREFIX;
# Emscripten itself brings GLES 3 and OpenAL.
if(NOT WOODSHOP_WEB_PREFIX OR NOT EXISTS "${WOODSHOP_WEB_PREFIX}/.stamps")
  message(FATAL_ERROR "WOODSHOP_WEB_PREFIX (${WOODSHOP_WEB_PREFIX}) holds no web libraries: run tools/web-build.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${WOODSHOP_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WOODSHOP_WEB_PREFIX}")

set(ENV{PKG_CONFIG_LIBDIR} "${WOODSHOP_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
find_package(box2d REQUIRED)
# Emscripten carries an SDL2 of its own that downloads itself: ours is the one.
find_package(SDL2 REQUIRED CONFIG PATHS "${WOODSHOP_WEB_PREFIX}/lib/cmake/SDL2" NO_DEFAULT_PATH)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(TinyGLTF REQUIRED)
# Header-only, their Debian headers copied alone into the prefix.
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(ws_gl INTERFACE)
target_link_options(ws_gl INTERFACE -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)

# Routines hand over to each other by symmetric transfer, a tail call; the game
# catches exceptions (a JSON that does not parse), the browser's own way.
add_compile_options(-mtail-call -fwasm-exceptions)
# a * b + c rounds twice, as on the desktop (x86-64 has no fused multiply-add
# without -mfma): clang would otherwise fold such constants fused, and a run
# would not replay to the desktop's hashes.
add_compile_options(-ffp-contract=off)
add_link_options(-mtail-call -fwasm-exceptions)
