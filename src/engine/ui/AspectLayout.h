#pragma once
// Moves rectangles between their upright places and their landscape ones as
// the window's shape changes: in a window wider than tall, a layout stacked
// for a phone would cover the middle of the view, where the workshop stands.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class RectTransform;

class AspectLayout : public Component {
 public:
  struct Place {
    Handle<RectTransform> rect;
    Vector2 upright;    // anchored position in a window at least as tall as wide
    Vector2 landscape;  // anchored position in a wider one
    // Sizes (`sizeDelta`, canvas units) in each shape; none leaves the rectangle's own.
    std::optional<Vector2> uprightSize, landscapeSize;
    // Anchors in each shape (a rectangle stretched over part of its parent); none leaves its own.
    struct Anchors {
      Vector2 min, max;
    };
    std::optional<Anchors> uprightAnchors, landscapeAnchors;
  };
  std::vector<Place> places;

  // Puts every rectangle where the window's shape wants it (also each frame).
  void Apply();
  void Update() override { Apply(); }
};

}  // namespace ws
