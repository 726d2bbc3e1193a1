#pragma once
// A solid circle centred on `offset`.
#include "engine/physics2d/Collider2D.h"

namespace ws {

class CircleCollider2D : public Collider2D {
 public:
  // Local units; scaled by the larger of the Transform's x and y scale.
  float radius = 0.5f;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeFieldsChanged() override;

 private:
  float builtRadius_ = 0.5f;
};

}  // namespace ws
