#pragma once
// A pattern button: the pattern picture and its tiling, tinted when chosen.
#include <memory>

#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectPattern : public ButtonUnlockBase {
 public:
  Handle<Image> patternImage;

  // Stores the pattern and shows it on `patternImage`.
  void SetPattern(std::shared_ptr<Texture2D> texture) {
    pattern_ = std::move(texture);
    if (patternImage) patternImage->sprite = Sprite::Create(pattern_);
  }
  const std::shared_ptr<Texture2D>& GetPattern() const { return pattern_; }
  // The pattern's repeat count over the piece (x, y).
  void SetTiling(float x, float y) { tiling = {x, y}; }
  Vector2 GetTiling() const { return tiling; }

 private:
  Vector2 tiling{1, 1};
  std::shared_ptr<Texture2D> pattern_;
};

}  // namespace ws
