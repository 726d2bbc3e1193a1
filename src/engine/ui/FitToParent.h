#pragma once
// Shrinks its object so content of a fixed size fits the parent's rectangle:
// a popup laid out for a tall phone still fits a short, wide window. Never
// grows it. The popups' own scale animations run on a child, untouched.
#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

class FitToParent : public Component {
 public:
  // Canvas units the content needs, its margins included.
  Vector2 contentSize{1000, 1600};

  void Update() override;
};

}  // namespace ws
