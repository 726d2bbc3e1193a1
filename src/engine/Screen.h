#pragma once
// The screen in pixels, set by the platform (window size) or the script.
#include "engine/Math.h"

namespace ws {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct Screen {
  static inline int width = 540;
  static inline int height = 1170;
  // Area not covered by notches and rounded corners, pixels from bottom-left.
  static inline Rect safeArea{0, 0, 540, 1170};
  static void SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
  static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace ws
