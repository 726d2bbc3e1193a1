#pragma once
// A solid rectangle centred on `offset`.
#include "engine/physics2d/Collider2D.h"

namespace ws {

class BoxCollider2D : public Collider2D {
 public:
  // Width and height in local units.
  Vector2 size{1, 1};

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeFieldsChanged() override;

 private:
  Vector2 builtSize_{1, 1};
};

}  // namespace ws
