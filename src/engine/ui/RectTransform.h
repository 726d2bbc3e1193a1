#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta, all in canvas
// units. The parent is the nearest ancestor (through the scene object's
// Transform) that has a RectTransform; a root canvas's rectangle is the
// whole screen. Transform::localScale (x, y) and the z rotation apply about
// the pivot.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace ws {

class Canvas;

// A 2D affine map in homogeneous form (column-major, as glm).
using Affine2D = glm::mat3;
inline Vector2 Apply(const Affine2D& m, Vector2 p) { return Vector2(m * glm::vec3(p, 1.0f)); }

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // Fractions of the parent's rectangle the corners are pinned to.
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  // The point of this rectangle (fraction of its size) that sits at the
  // anchored position and that scale and rotation turn about.
  Vector2 pivot{0.5f};
  // Pivot position relative to the anchors' reference point, canvas units.
  Vector2 anchoredPosition{0};
  // Size minus the anchors' span, canvas units.
  Vector2 sizeDelta{100, 100};
  // Presentation only (pressed buttons): shifts and scales the drawing and
  // the hit area about the pivot without changing anyone's layout.
  Vector2 visualOffset{0};
  float visualScale = 1;

  // The object's RectTransform, added when missing.
  static RectTransform& Of(SceneObject& object);

  // The nearest ancestor with a RectTransform, or nullptr.
  RectTransform* parentRect() const;
  // The canvas this element is drawn by (the nearest enabled one above or on it).
  Canvas* canvas() const;

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // Same, given the parent's local rectangle (used by tree walks).
  Rect RectIn(const Rect& parentRect) const;
  // Local -> parent local, given the parent's local rectangle.
  Affine2D LocalMatrixIn(const Rect& parentRect) const;
  // Local units -> root canvas units, and -> screen pixels from the bottom-left.
  Affine2D localToCanvas() const;
  Affine2D localToScreen() const;

  // The four corners on screen (bottom-left, top-left, top-right, bottom-right).
  void GetScreenCorners(Vector2 out[4]) const;
  // Bounding box on screen, pixels from the bottom-left.
  Rect screenRect() const;
  // Screen pixel -> local units; false when the map is degenerate (scale 0).
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Sets the size along one axis keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the four corners to the parent's corners (full stretch, no margin).
  void StretchToParent();

 private:
  // Root canvas: the whole screen in canvas units with its origin bottom-left.
  bool IsRootCanvasRect(Canvas** rootOut = nullptr) const;
};

}  // namespace ws
