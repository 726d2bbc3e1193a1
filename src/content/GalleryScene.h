#pragma once
// The gallery as a mode of its own until the menu exists: the kept pieces on
// the lathe's stand, stepped through, with their accuracy and an export.
#include <functional>
#include <string>

#include "engine/Scene.h"

namespace ws {

class WoodturningCollection;

struct GalleryConfig {
  std::string assetsDir;
  std::string dataDir;
  // When set, the screen has a close control that calls it (the menu opens
  // the gallery and takes it down again).
  std::function<void()> onClose;
};

class GalleryScene {
 public:
  // Builds the stand and the screen under one object named "Gallery" and
  // shows it; nullptr (logged) without designs.
  static WoodturningCollection* Build(Scene& scene, const GalleryConfig& config);
};

}  // namespace ws
