/*
 * Works out how many pixels a canvas unit covers and keeps the list of enabled canvases. Scale
 * settings are read from the root canvas, so nested canvases share its scale and size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"
#include "engine/Transform.h"

namespace ws {

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  const Vector2 ref = glm::max(root->referenceResolution, Vector2(1.0f));
  const float w = std::max(1, Screen::width), h = std::max(1, Screen::height);
  if (root->scaleMode == ScaleMode::Expand) return ExpandScale(ref, root->landscapeHeight, w, h);
  // Blend in log space so a half match of a screen twice as wide and half as
  // tall stays at scale 1.
  const float logW = std::log2(w / ref.x), logH = std::log2(h / ref.y);
  const float m = std::clamp(root->matchWidthOrHeight, 0.0f, 1.0f);
  // A 2160 x 2340 screen with a 1080 x 2340 reference has logs 1 and 0; a half match gives 2^0.5,
  // about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ExpandScale(Vector2 reference, float landscapeHeight, float width, float height) {
  const Vector2 ref = glm::max(reference, Vector2(1.0f));
  const float w = std::max(1.0f, width), h = std::max(1.0f, height);
  const float whole = std::min(w / ref.x, h / ref.y);
  if (landscapeHeight <= 0 || w <= h) return whole;
  const float upright = std::min(h / ref.x, w / ref.y);
  // Reference 1080 x 2340, landscape height 1500, window 2340 x 1080: whole is 0.46, upright 1 and
  // 1080 / 1500 = 0.72, so 0.72 wins.
  return std::max(whole, std::min(h / landscapeHeight, upright));
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Climbs to the very top, so the last enabled canvas found is the outermost.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

void Canvas::OnEnable() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Canvas::OnDisable() { std::erase(enabled_, this); }

// The list is static and holds raw pointers, so none may outlive its canvas.
Canvas::~Canvas() { std::erase(enabled_, this); }

}  // namespace ws
