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
  // One pattern row already mixed across every destination column's taps, a plane per
  // channel: the destination rows between two pattern rows share it.
  struct MixedRow {
    int patternRow = -1;
    bool clear = true;  // alpha 0 in every column
    std::vector<float> r, g, b, a;
  };
  // A pass's inputs.
  struct Pass {
    const Texture* source;
    const Texture& pattern;
    Color color;
    float tilingY;
    int width;
    int height;
    Color32* out;
  };
  // Destination row y of the pass.
  void LayRow(const Pass& pass, int y);
  // Mixes pattern row `patternRow` into `m`.
  void Fill(MixedRow& m, int patternRow);
  // The slot of mixed_ holding `patternRow`, or -1.
  int Holding(int patternRow) const;

  // Kept between passes, so a warm pass allocates nothing.
  std::vector<Tap> columns_;
  DecodedTexture pattern_;
  MixedRow mixed_[2];
  std::vector<Color32> underRow_;  // the paint under a row where it has to be sampled
};

}  // namespace ws
