#pragma once
// A picture for an Image: a texture, the part of it used (texels) and how
// many texels make one canvas unit at native size.
#include <memory>

#include "engine/Screen.h"
#include "engine/Texture2D.h"

namespace ws {

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;  // texels, from the bottom-left
  float pixelsPerUnit = 100;

  explicit operator bool() const { return texture != nullptr; }
  // A sprite over the whole texture.
  static Sprite Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100) {
    Sprite s;
    if (texture) s.rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
  }
  // The rect in texture coordinates (x, y = u0, v0).
  Rect uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
  }
};

}  // namespace ws
