# The module layers, top first. A module may use only modules of lower
# layers (and the libraries outside src/); modules of one layer are
# independent of each other. CMake's DEPS, every #include and the picture in
# docs/ARCHITECTURE.md are checked against this list (cmake/CheckLayers.cmake).
set(WS_LAYERS
  "app"
  "content"
  "woodturning"
  "economy"
  "services level"
  "progress"
  "geometry util platform"
  "ui audio physics2d physics3d"
  "engine")

# Folder of src/ each module is built from.
set(WS_ENGINE_SUBMODULES ui audio physics2d physics3d)
