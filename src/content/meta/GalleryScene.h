#pragma once
// The gallery: the kept pieces on the lathe's stand, stepped through, with
// their accuracy and an export. The menu's gallery button opens it in place
// of the menu's workshop; `--play gallery` opens it alone.
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace ws {

class PatternTemplate;
class WoodturningCollection;

struct GalleryConfig {
  std::string assetsDir;
  std::string dataDir;
  // When set, the screen has a close control that calls it (the menu opens
  // the gallery and takes it down again).
  std::function<void()> onClose;
  // When set, "TURN AGAIN" starts a level on the shown piece's design and then
  // runs the given action (which hides the gallery); without it the button
  // is not offered.
  std::function<void(std::shared_ptr<const PatternTemplate>, std::function<void()>)> onTurnAgain;
  // When set, the empty gallery offers PLAY: back to the level offers.
  std::function<void()> onShowOffers;
};

class GalleryScene {
 public:
  // Builds the stand and the screen under one object named "Gallery" and
  // shows it; nullptr (logged) without designs.
  static WoodturningCollection* Build(Scene& scene, const GalleryConfig& config);
};

}  // namespace ws
