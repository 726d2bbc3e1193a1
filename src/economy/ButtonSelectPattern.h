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

  // Stores the pattern and shows it on `patternImage` as it lands on the
  // upright piece (IconOf).
  void SetPattern(std::shared_ptr<Texture2D> texture);
  const std::shared_ptr<Texture2D>& GetPattern() const { return pattern_; }
  // The pattern's repeat count over the piece (x, y).
  void SetTiling(float x, float y) { tiling = {x, y}; }
  Vector2 GetTiling() const { return tiling; }

  // The picture of `pattern` as the upright piece shows it: the texture's x
  // runs along the piece's axis (up the screen) and its y round the piece
  // (across the screen), so the picture is the texture mirrored about its
  // diagonal. nullptr for none.
  static std::shared_ptr<Texture2D> IconOf(const Texture2D* pattern);

 private:
  Vector2 tiling{1, 1};
  std::shared_ptr<Texture2D> pattern_;
};

}  // namespace ws
