#pragma once
// The pattern material's CPU shader ("Woodshop/PatternPaint"), one full-texture
// pass: "_PatternTex" repeated "_Tiling" (x, y, 0, 0; unset reads as 1, 1)
// times across the texture, tinted by "_Color", laid over "_MainTex" with
// straight alpha. Where the tinted pattern is transparent the texel keeps
// "_MainTex" exactly, so the transparent colour, a fully transparent clear
// image or no image at all leave the paint as it was. The image repeats by the
// fraction of the tiled coordinate; its own wrap mode decides the blend across
// a tile's edge.
#include <vector>

#include "engine/ShaderProgram.h"
#include "paint/DecodedTexture.h"

namespace ws {

class PatternPaintShader : public ShaderProgram {
 public:
  static constexpr const char* kName = "Woodshop/PatternPaint";

  void Blit(const BlitPass& p) override;

  // One column's (or row's) two pattern texels, the second one's weight and 1 - weight.
  struct Tap {
    int first = 0;
    int second = 0;
    float weight = 0;
    float keep = 1;
  };

 private:
  // Kept between passes, so a warm pass allocates nothing.
  std::vector<Tap> columns_;
  DecodedTexture pattern_;
};

}  // namespace ws
