/*
 * Keeps a button's pattern texture and shows a copy of it with x and y swapped as the icon.
 */
#include "economy/ButtonSelectPattern.h"

#include <utility>
#include <vector>

namespace ws {

void ButtonSelectPattern::SetPattern(std::shared_ptr<Texture2D> texture) {
  pattern_ = std::move(texture);
  if (patternImage) patternImage->sprite = Sprite::Create(IconOf(pattern_.get()));
}

std::shared_ptr<Texture2D> ButtonSelectPattern::IconOf(const Texture2D* pattern) {
  if (!pattern) return nullptr;
  const int w = pattern->width(), h = pattern->height();
  const auto texels = pattern->Pixels();
  std::vector<Color32> swapped(texels.size());
  // With w = 3 and h = 2, the texel at x = 2, y = 0 moves from index 2 to 2 * 2 + 0 = 4, the start
  // of the icon's third row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) swapped[static_cast<size_t>(x * h + y)] = texels[static_cast<size_t>(y * w + x)];
  auto icon = std::make_shared<Texture2D>(h, w);
  icon->wrapMode = pattern->wrapMode;
  icon->filterMode = pattern->filterMode;
  icon->SetPixels32(swapped);
  icon->Apply();
  return icon;
}

}  // namespace ws
