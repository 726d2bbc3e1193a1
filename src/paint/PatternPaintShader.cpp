#include "paint/PatternPaintShader.h"

#include <algorithm>
#include <cmath>

#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "paint/PaintBlend.h"

namespace ws {

namespace {

// Where one destination column (or row) samples the pattern: the two texels
// (wrapped) and the weight of the second, the same arithmetic as
// Texture::Sample, worked out once per column instead of once per texel.
PatternPaintShader::Tap TapFor(float coordinate, float tiling, int size, const Texture& pattern, bool rows) {
  const float t = coordinate * tiling;
  const float frac = t - std::floor(t);
  const auto wrap = [&](int i) { return rows ? pattern.WrapY(i) : pattern.WrapX(i); };
  if (pattern.filterMode == FilterMode::Point) {
    const int i = static_cast<int>(std::clamp(std::floor(frac * static_cast<float>(size)), -1e8f, 1e8f));
    return {wrap(i), wrap(i), 0, 1};
  }
  const float f = frac * static_cast<float>(size) - 0.5f;
  const float f0 = std::floor(f);
  const int i0 = static_cast<int>(std::clamp(f0, -1e8f, 1e8f));
  const float weight = f - f0;
  return {wrap(i0), wrap(i0 + 1), weight, 1 - weight};
}

// glm::mix(a, b, t) with 1 - t worked out before: a * (1 - t) + b * t, operation for operation.
Color Mix(const Color& a, const Color& b, const PatternPaintShader::Tap& t) { return a * t.keep + b * t.weight; }

}  // namespace

void PatternPaintShader::Blit(const BlitPass& p) {
  static const int patternId = Shader::PropertyToID("_PatternTex");
  static const int tilingId = Shader::PropertyToID("_Tiling");
  RenderTexture& dst = p.destination;
  const int width = dst.width(), height = dst.height();
  const Texture* pattern = p.material.GetTexture(patternId);
  const Color color = p.material.color();
  const Vector4 tiling = p.material.HasVector(tilingId) ? p.material.GetVector(tilingId) : Vector4(1, 1, 0, 0);
  const Texture* src = p.source;
  const bool srcMatches = src && src->width() == width && src->height() == height;
  const auto out = dst.MutablePixels();
  const bool lays = pattern != nullptr && !pattern->Pixels().empty() && color.a > 0 && std::isfinite(tiling.x) &&
                    std::isfinite(tiling.y);
  auto under = [&](int x, int y, size_t i) -> Color32 {
    if (srcMatches) return src->Pixels()[i];
    if (!src) return {0, 0, 0, 0};
    return ToColor32(
        src->Sample((static_cast<float>(x) + 0.5f) / width, (static_cast<float>(y) + 0.5f) / height));
  };
  if (!lays && srcMatches) {
    std::copy(src->Pixels().begin(), src->Pixels().end(), out.begin());
    return;
  }
  if (!lays) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        out[i] = under(x, y, i);
      }
    return;
  }
  const int pw = pattern->width(), ph = pattern->height();
  const auto texels = pattern->Pixels();
  // Each pattern texel as the sample reads it, converted once instead of at every tap.
  pattern_.Use(*pattern);
  columns_.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    columns_[x] = TapFor((static_cast<float>(x) + 0.5f) / width, tiling.x, pw, *pattern, false);
  for (int y = 0; y < height; ++y) {
    const Tap row = TapFor((static_cast<float>(y) + 0.5f) / height, tiling.y, ph, *pattern, true);
    const Color32* r0 = texels.data() + static_cast<size_t>(row.first) * pw;
    const Color32* r1 = texels.data() + static_cast<size_t>(row.second) * pw;
    const Color* d0 = pattern_.Row(row.first);
    const Color* d1 = pattern_.Row(row.second);
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const Tap& c = columns_[x];
      // A clear stretch of the pattern leaves the paint exactly as it was.
      if ((r0[c.first].a | r0[c.second].a | r1[c.first].a | r1[c.second].a) == 0) {
        out[i] = under(x, y, i);
        continue;
      }
      const Color s = Mix(Mix(d0[c.first], d0[c.second], c), Mix(d1[c.first], d1[c.second], c), row);
      out[i] = PaintBlend::LayOver(s * color, under(x, y, i));
    }
  }
}

}  // namespace ws
