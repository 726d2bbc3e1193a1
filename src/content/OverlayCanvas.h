#pragma once
// The top-most layer of the interface, over every screen: the adverts the
// network has on screen and the notice banner. Creating it also routes the
// services' notices to the banner, gives every button its click sound and
// makes sure the scene has its one event system.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"

namespace ws {

class AdsOverlay;
class Canvas;
class NotificationView;
class Scene;

class OverlayCanvas : public Component {
 public:
  // Above every screen and popup of the game.
  static constexpr int kSortingOrder = 1000;

  Handle<Canvas> canvas;
  Handle<AdsOverlay> adsOverlay;
  Handle<NotificationView> notificationView;

  // Builds the layer in `scene` and wires the notices and the click sound;
  // call once, while building the scene.
  static OverlayCanvas& Create(Scene& scene);
  // The live overlay, or nullptr.
  static OverlayCanvas* current() { return current_.Get(); }

  void OnDestroy() override;

 private:
  static inline Handle<OverlayCanvas> current_;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
