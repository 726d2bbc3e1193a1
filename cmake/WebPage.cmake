# The web build's program is a page: woodshop.html loads woodshop.js, which
# fetches the .wasm and the packed assets (.data) before the game starts.
# (The page is ours, not Emscripten's shell: Debian's emcc fails to minify one.)
set(WS_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
configure_file(${CMAKE_SOURCE_DIR}/web/woodshop.html ${CMAKE_BINARY_DIR}/woodshop.html COPYONLY)
set_property(TARGET woodshop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
target_link_options(woodshop PRIVATE
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  -lidbfs.js
  # The same paths as on the desktop, so the game finds them as it does there.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${WS_WEB_FONT_DIR}/DejaVuSans.ttf@${WS_WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WS_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${WS_WEB_FONT_DIR}/DejaVuSans-Bold.ttf"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=5242880
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  # The page's scripts read the game's state through woodshop_state and woodshop_locate.
  -sEXPORTED_RUNTIME_METHODS=ccall)
