/*
 * Default behaviour shared by drawn elements: rectangle lookup, hit test and colour packing.
 */
#include "engine/ui/Graphic.h"

#include "engine/SceneObject.h"

namespace ws {

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(sceneObject()); }

// All four edges count as inside; a negative width or height never hits.
bool Graphic::HitLocal(Vector2 p, const Rect& r) const {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

void Graphic::Awake() { RectTransform::Of(sceneObject()); }

Color32 UIVertexColor(const Color& c, float alpha) { return ToColor32({c.r, c.g, c.b, c.a * alpha}); }

}  // namespace ws
