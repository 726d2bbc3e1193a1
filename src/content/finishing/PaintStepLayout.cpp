#include "content/finishing/PaintStepLayout.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ws {

namespace {

// Canvas units each arrangement needs. Below: the layout's width, and the
// tallest bars (the spray step's, with its mode switch, 708 high as built, 528
// let down to the margin) under room for the piece (650) under the top
// controls (180). Beside: the layout's width twice (the bars and the piece
// side by side), and the tallest bars let down under the top controls.
constexpr Vector2 kBelow{1080, 708 + 650 + 180};
constexpr Vector2 kLowered{1080, 528 + 650 + 180};
constexpr Vector2 kBeside{2 * 1080, 528 + 180 + 40};
// Between a bar and the screen's right and bottom edges, when let down.
constexpr float kMargin = 40;

float Fit(Vector2 pixels, Vector2 units) {
  return std::min({PaintStepLayout::kReadablePixelsPerUnit, pixels.x / units.x, pixels.y / units.y});
}

}  // namespace

void PaintStepLayout::Apply() {
  RectTransform& screen = RectTransform::Of(sceneObject());
  const RectTransform* parent = screen.parentRect();
  const Canvas* canvas = screen.canvas();
  if (!parent || !canvas) return;
  const Rect area = parent->screenRect();
  const float k = canvas->scaleFactor();
  if (!(area.width > 0 && area.height > 0 && k > 0)) return;

  // The arrangement that draws the screen largest; the one as built where that is a tie.
  const Vector2 pixels(area.width, area.height);
  float scale = Fit(pixels, kBelow);
  arrangement_ = Arrangement::Below;
  for (const auto& [other, units] : {std::pair{Arrangement::Lowered, kLowered}, std::pair{Arrangement::Beside, kBeside}})
    if (const float fit = Fit(pixels, units); fit > scale) {
      scale = fit;
      arrangement_ = other;
    }
  // Never smaller than the canvas draws it: the whole layout fits there.
  const float grow = std::max(k, scale) / k;
  // The parent's area at the larger scale, centred on it.
  const Rect units = parent->rect();
  screen.anchorMin = {0, 0};
  screen.anchorMax = {1, 1};
  screen.pivot = {0.5f, 0.5f};
  screen.anchoredPosition = {0, 0};
  screen.sizeDelta = Vector2(units.width, units.height) * (1 / grow - 1);
  screen.transform().localScale = Vector3(grow, grow, 1);

  // The bars, then their followers, each from where it was built.
  const size_t count = bars.size() + followers.size();
  const auto moved = [&](size_t i) -> const Handle<RectTransform>& {
    return i < bars.size() ? bars[i] : followers[i - bars.size()];
  };
  if (homes_.size() != count) {
    homes_.clear();
    for (size_t i = 0; i < count; ++i) {
      const Handle<RectTransform>& b = moved(i);
      homes_.push_back(b ? Home{b->anchorMin, b->anchorMax, b->pivot, b->anchoredPosition} : Home{});
    }
  }
  float lowest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < count; ++i)
    if (moved(i)) lowest = std::min(lowest, homes_[i].anchoredPosition.y);
  for (size_t i = 0; i < count; ++i) {
    if (!moved(i)) continue;
    RectTransform& b = *moved(i);
    const Home& home = homes_[i];
    b.anchorMin = home.anchorMin;
    b.anchorMax = home.anchorMax;
    b.pivot = home.pivot;
    b.anchoredPosition = home.anchoredPosition;
    if (arrangement_ == Arrangement::Below) continue;
    // Let down to the margin, keeping their order and the gaps between them.
    b.anchoredPosition.y = home.anchoredPosition.y - lowest + kMargin;
    if (arrangement_ == Arrangement::Lowered) continue;
    // Into the bottom right corner.
    b.anchorMin.x = b.anchorMax.x = b.pivot.x = 1;
    b.anchoredPosition.x = -kMargin;
  }
}

}  // namespace ws
