#pragma once
// How a paint step's screen meets the window. It is drawn no smaller than on
// the 540 x 1170 portrait window (half a pixel a canvas unit) wherever the
// window has room for that, so labels and price tags stay as readable on a
// landscape or square window as in portrait. Of three arrangements it takes
// the one that draws the screen largest: the bars as built under the piece;
// let down to the bottom margin (a short window); or in the bottom right
// corner, beside the piece, which keeps the window's height to itself (a
// window twice the layout's width and more).
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class RectTransform;

class PaintStepLayout : public Component {
 public:
  enum class Arrangement { Below, Lowered, Beside };

  // Screen pixels a canvas unit of the screen is drawn at least at, where it fits.
  static constexpr float kReadablePixelsPerUnit = 0.5f;

  // The controls along the top (the piece stands below them) and the bars
  // along the bottom, anchored at the bottom (moved unless as built).
  std::vector<Handle<RectTransform>> topControls;
  std::vector<Handle<RectTransform>> bars;
  // Controls that move with the bars but stand beside the piece, not under it
  // (the spray's mode switch).
  std::vector<Handle<RectTransform>> followers;

  // Lays the screen out for the window as it is now; works while the screen is hidden.
  void Apply();
  Arrangement arrangement() const { return arrangement_; }

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  // Where a bar was built (the arrangement below the piece).
  struct Home {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
  };
  std::vector<Home> homes_;
  Arrangement arrangement_ = Arrangement::Below;
};

}  // namespace ws
