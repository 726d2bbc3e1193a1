#pragma once
// Fits its rectangle to the screen's safe area (Screen::safeArea) so content
// stays clear of notches and rounded corners. Put it on a full-screen child
// of a root canvas; it follows changes of the screen or the safe area.
#include "engine/Component.h"
#include "engine/ProcessValues.h"
#include "engine/Screen.h"

namespace ws {

class SafeArea : public Component {
 public:
  // Pixels along the bottom of the screen that an overlay holds (an advert
  // banner); the game's interface stays above them.
  static inline float reservedBottomPixels = 0;
  static inline ProcessValue reservedBottomPixelsReset_{reservedBottomPixels};
  // Off for what lies over the whole screen anyway (a full-screen advert).
  bool keepClearOfReserved = true;

  // Fits now (also done on wake and whenever the area changes).
  void Apply();
  void Awake() override { Apply(); }
  void Update() override;
  // Again after the frame's updates: an overlay that reserves the bottom in its
  // own late update is followed in the same frame.
  void LateUpdate() override { Update(); }

 private:
  Rect Area() const;
  Rect applied_{-1, -1, -1, -1};
  int width_ = -1, height_ = -1;
};

}  // namespace ws
