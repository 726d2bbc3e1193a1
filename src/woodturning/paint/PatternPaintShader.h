#pragma once
// The pattern material's CPU shader ("Woodshop/PatternPaint"), one full-texture
// pass: "_PatternTex" repeated "_Tiling" (x, y, 0, 0; unset reads as 1, 1)
// times across the texture, tinted by "_Color", laid over "_MainTex" with
// straight alpha. Where the tinted pattern is transparent the texel keeps
// "_MainTex" exactly, so the transparent colour, a fully transparent clear
// image or no image at all leave the paint as it was. The image repeats by the
// fraction of the tiled coordinate; its own wrap mode decides the blend across
// a tile's edge.
#include "engine/ShaderProgram.h"

namespace ws {

class PatternPaintShader : public ShaderProgram {
 public:
  static constexpr const char* kName = "Woodshop/PatternPaint";

  void Blit(const BlitPass& p) override;
};

}  // namespace ws
