#pragma once
// The catalogue's generated pictures: tileable pattern masks (white motif on
// transparent, tinted by the pattern colour), decals with transparency,
// colour swatches and gradient strips. Deterministic: the same name gives the
// same texels on every run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

class ItemArt {
 public:
  // Side of a pattern tile and of a decal, texels.
  static constexpr int kPatternSize = 128;
  static constexpr int kDecalSize = 128;

  // The motif names: "pattern_" / "decal_" followed by one of these.
  static const std::vector<std::string>& PatternNames();
  static const std::vector<std::string>& DecalNames();

  // "pattern_<name>" or "decal_<name>" as a texture, or nullptr for another name.
  // Made once and shared afterwards.
  static std::shared_ptr<Texture2D> Find(std::string_view name);

  // A tileable pattern mask (kPatternSize square), or nullptr for an unknown motif.
  static std::shared_ptr<Texture2D> MakePattern(std::string_view motif);
  // A decal (kDecalSize square, transparent around the shape), or nullptr.
  static std::shared_ptr<Texture2D> MakeDecal(std::string_view motif);
  // A round swatch of `color` on transparent, `size` texels square.
  static std::shared_ptr<Texture2D> MakeColorSwatch(Color color, int size = 64);
  // `gradient` left to right, `width` x `height` texels.
  static std::shared_ptr<Texture2D> MakeGradientStrip(const Gradient& gradient, int width = 128, int height = 16);
};

}  // namespace ws
