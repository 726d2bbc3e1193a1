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

// The paint under row y: the source's own texels, or the source sampled at the texel centres.
const Color32* Under(const Texture* source, int width, int height, int y, std::vector<Color32>& scratch) {
  if (source && source->width() == width && source->height() == height)
    return source->Pixels().data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  scratch.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    scratch[static_cast<size_t>(x)] =
        source ? ToColor32(source->Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                          (static_cast<float>(y) + 0.5f) / static_cast<float>(height)))
               : Color32{0, 0, 0, 0};
  return scratch.data();
}

}  // namespace

void PatternPaintShader::Fill(MixedRow& m, int patternRow) {
  const size_t width = columns_.size();
  m.patternRow = patternRow;
  m.r.resize(width), m.g.resize(width), m.b.resize(width), m.a.resize(width);
  const Color* texels = pattern_.Row(patternRow);
  using namespace TexelLanes;
  // One column's four channels side by side: Mix, channel for channel.
  const auto column = [&](size_t x) {
    const Tap& c = columns_[x];
    return Load(&texels[c.first].r) * Splat(c.keep) + Load(&texels[c.second].r) * Splat(c.weight);
  };
  bool clear = true;
  size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const auto [r, g, b, a] = Transpose(column(x), column(x + 1), column(x + 2), column(x + 3));
    Store(&m.r[x], r), Store(&m.g[x], g), Store(&m.b[x], b), Store(&m.a[x], a);
    clear = clear && None(a != Splat(0.0f));
  }
  for (; x < width; ++x) {
    const F4 h = column(x);
    m.r[x] = h[0], m.g[x] = h[1], m.b[x] = h[2], m.a[x] = h[3];
    clear = clear && h[3] == 0;
  }
  m.clear = clear;
}

int PatternPaintShader::Holding(int patternRow) const {
  for (int i = 0; i < 2; ++i)
    if (mixed_[i].patternRow == patternRow) return i;
  return -1;
}

void PatternPaintShader::LayRow(const Pass& pass, int y) {
  const Tap row = TapFor((static_cast<float>(y) + 0.5f) / static_cast<float>(pass.height), pass.tilingY,
                         pass.pattern.height(), pass.pattern, true);
  const int width = pass.width;
  const Color32* under = Under(pass.source, width, pass.height, y, underRow_);
  Color32* out = pass.out + static_cast<size_t>(y) * static_cast<size_t>(width);
  // The row's two pattern rows in the two slots, each mixed once for all the destination rows
  // between them.
  int first = Holding(row.first);
  if (first < 0) {
    first = Holding(row.second) == 0 ? 1 : 0;
    Fill(mixed_[first], row.first);
  }
  int second = Holding(row.second);
  if (second < 0) {
    second = 1 - first;
    Fill(mixed_[second], row.second);
  }
  const MixedRow& top = mixed_[first];
  const MixedRow& bottom = mixed_[second];
  // Between two clear pattern rows the paint stays as it was.
  if (top.clear && bottom.clear) {
    std::copy(under, under + width, out);
    return;
  }
  using namespace TexelLanes;
  const Color color = pass.color;
  const F4 keep = Splat(row.keep), weight = Splat(row.weight);
  const auto mix = [&](const std::vector<float>& t, const std::vector<float>& b, int x, float tint) {
    return (Load(&t[static_cast<size_t>(x)]) * keep + Load(&b[static_cast<size_t>(x)]) * weight) * Splat(tint);
  };
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const U4 below = LoadTexels(under + x);
    const F4 a = mix(top.a, bottom.a, x, color.a);
    // A clear stretch of the pattern leaves the paint exactly as it was.
    if (None(a > Splat(0.0f))) {
      StoreTexels(out + x, below);
      continue;
    }
    const Color4 s{mix(top.r, bottom.r, x, color.r), mix(top.g, bottom.g, x, color.g),
                   mix(top.b, bottom.b, x, color.b), a};
    StoreTexels(out + x, PaintBlend::LayOver(s, below));
  }
  // The last few texels of a row one by one, through the same operations.
  for (; x < width; ++x) {
    const auto i = static_cast<size_t>(x);
    const Color t(top.r[i], top.g[i], top.b[i], top.a[i]), b(bottom.r[i], bottom.g[i], bottom.b[i], bottom.a[i]);
    out[x] = PaintBlend::LayOver(Mix(t, b, row) * color, under[x]);
  }
}

void PatternPaintShader::Blit(const BlitPass& p) {
  static const int patternId = Shader::PropertyToID("_PatternTex");
  static const int tilingId = Shader::PropertyToID("_Tiling");
  RenderTexture& dst = p.destination;
  const int width = dst.width(), height = dst.height();
  const Texture* pattern = p.material.GetTexture(patternId);
  const Color color = p.material.color();
  const Vector4 tiling = p.material.HasVector(tilingId) ? p.material.GetVector(tilingId) : Vector4(1, 1, 0, 0);
  const auto out = dst.MutablePixels();
  const bool lays = pattern != nullptr && !pattern->Pixels().empty() && color.a > 0 && std::isfinite(tiling.x) &&
                    std::isfinite(tiling.y);
  if (!lays) {
    for (int y = 0; y < height; ++y) {
      const Color32* row = Under(p.source, width, height, y, underRow_);
      std::copy(row, row + width, out.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return;
  }
  // Each pattern texel as the sample reads it, converted once instead of at every tap.
  pattern_.Use(*pattern);
  columns_.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    columns_[static_cast<size_t>(x)] =
        TapFor((static_cast<float>(x) + 0.5f) / static_cast<float>(width), tiling.x, pattern->width(), *pattern, false);
  for (MixedRow& m : mixed_) m.patternRow = -1;
  const Pass pass{p.source, *pattern, color, tiling.y, width, height, out.data()};
  for (int y = 0; y < height; ++y) LayRow(pass, y);
}

}  // namespace ws
