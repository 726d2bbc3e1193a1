#pragma once
// The woodlaser spray can: the shared can (colour rule, label, spray, hiss,
// haptics, bounce and swing) plus the brush material its stamps are drawn
// with onto the stencil's paint.
#include <memory>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class ColorPainter;
class Material;

class SprayPainterController : public Component {
 public:
  // The nozzle: stamps are aimed from here.
  Handle<SceneObject> sprayPoint;
  // The stamp's material ("_Color", "_Matrix"; "Woodshop/SprayStamp").
  std::shared_ptr<Material> material;
  // The can itself.
  Handle<ColorPainter> painter;

  bool isPainting() const;
  // Starts or stops the spray and its hiss.
  void SetSprayActive(bool flag);
  // This stamp's colour (the gradient moves on with the frame time) and its
  // placement onto the brush material.
  void OnPreDraw(const Matrix4x4& matrix);
  void SetColor(const Gradient& gradient);
  void SetColor(const Color& color);
  void Swing();
  void Scale();
};

}  // namespace ws
