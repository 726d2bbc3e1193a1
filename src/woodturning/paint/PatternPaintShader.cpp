/*
 * Computes the destination texel by texel: it fetches what lies below from the source, samples the
 * repeated pattern at the same place and blends the tinted sample over it, or copies the source
 * through when there is nothing to lay.
 */
#include "woodturning/paint/PatternPaintShader.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "woodturning/paint/PaintBlend.h"

namespace ws {

void PatternPaintShader::Blit(const BlitPass& p) {
  static const int patternId = Shader::PropertyToID("_PatternTex");
  static const int tilingId = Shader::PropertyToID("_Tiling");
  RenderTexture& dst = p.destination;
  const int width = dst.width(), height = dst.height();
  const Texture* pattern = p.material.GetTexture(patternId);
  const Color color = p.material.color();
  const Vector4 tiling = p.material.HasVector(tilingId) ? p.material.GetVector(tilingId) : Vector4(1, 1, 0, 0);
  const Texture* src = p.source;
  // Equal sizes allow a direct texel copy, which keeps the source exact; other sizes are sampled.
  const bool srcMatches = src && src->width() == width && src->height() == height;
  const auto out = dst.MutablePixels();
  const bool lays = pattern != nullptr && color.a > 0;
  for (int y = 0; y < height; ++y) {
    // The half addresses the texel's centre: row 0 of 4 gives 0.125.
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      Color32 under{0, 0, 0, 0};
      if (srcMatches)
        under = src->Pixels()[i];
      else if (src)
        under = ToColor32(src->Sample(u, v));
      if (!lays) {
        out[i] = under;
        continue;
      }
      // The fraction repeats the image: u = 0.7 with a tiling of 3 gives 2.1 and is sampled at
      // 0.1.
      const float tu = u * tiling.x, tv = v * tiling.y;
      out[i] = PaintBlend::LayOver(pattern->Sample(tu - std::floor(tu), tv - std::floor(tv)) * color, under);
    }
  }
}

}  // namespace ws
