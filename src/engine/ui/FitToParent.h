#pragma once
// Shrinks its object so content of a fixed size fits the parent's rectangle:
// a popup laid out for a tall phone still fits a short, wide window. Never
// grows it. The popups' own scale animations run on a child, untouched.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class RectTransform;

class FitToParent : public Component {
 public:
  // Canvas units the content needs, its margins included.
  Vector2 contentSize{1000, 1600};
  // When set, the content is this rectangle's size (which may change with
  // the window's shape) plus `margin`, or `landscapeMargin` in a window
  // wider than tall, where nothing stands above or below a popup.
  Handle<RectTransform> content;
  Vector2 margin{0, 0};
  Vector2 landscapeMargin{0, 0};

  void Update() override;
};

}  // namespace ws
