#pragma once
// Base of everything the interface draws: a colour, whether it catches
// touches, and the geometry it adds to the frame's draw list.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class UIDrawList;

// Where and how a graphic is drawn this frame.
struct UIDrawContext {
  Affine2D toScreen{1.0f};   // local units -> screen pixels
  Rect rect;                 // the element's local rectangle
  float alpha = 1;           // canvas groups combined
  float pixelsPerUnit = 1;   // screen pixels per local unit (mean of the axes)
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Whether touches stop at this graphic (and reach the handlers above it).
  bool raycastTarget = true;

  // The element's rectangle (added with the graphic).
  RectTransform& rectTransform() const;

  // Adds this graphic's triangles to `out`.
  virtual void Populate(UIDrawList& out, const UIDrawContext& ctx) = 0;
  // Whether a point in local units hits the graphic; the rectangle by default.
  virtual bool HitLocal(Vector2 local, const Rect& rect) const;

  void Awake() override;
};

// Colour and alpha into the 8-bit vertex colour.
Color32 UIVertexColor(const Color& c, float alpha);

}  // namespace ws
