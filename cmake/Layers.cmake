# The module layers, top first. A module may use only modules of lower
# layers (and the libraries outside src/); modules of one layer are
# independent of each other. CMake's DEPS, every #include and the picture in
# docs/ARCHITECTURE.md are checked against this list (cmake/CheckLayers.cmake).
set(WS_LAYERS
  "app"
  "content"
  "turning carve laser"
  "boardscenes"
  "finishing meta"
  "art sound"
  "menu woodturning woodcarve woodlaser"
  "board"
  "economy"
  "services level"
  "progress"
  "geometry util platform paint"
  "ui audio physics2d physics3d"
  "engine")

# Modules built from a subfolder of another module's folder; each is named
# after its last folder.
set(WS_SUBMODULE_DIRS engine/ui engine/audio engine/physics2d engine/physics3d
    content/turning content/carve content/laser content/boardscenes
    content/finishing content/meta content/art content/sound)
