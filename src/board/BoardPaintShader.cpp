/*
 * Runs the board's paint passes on the CPU, writing texel by texel into the target's pixels. One
 * class serves all five passes, and the kind given at registration picks the branch. Blit combines
 * whole textures, while DrawMesh lays a brush square and works for SprayStamp alone. Both take
 * their inputs from the pass's material by property id. DrawMesh also leaves in touched_ the box
 * of texels it wrote, which holds until the next DrawMesh call.
 */
#include "board/BoardPaintShader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "paint/PaintBlend.h"

namespace ws {

namespace {

struct Ids {
  int shadowTex = Shader::PropertyToID("_ShadowTex");
  int strength = Shader::PropertyToID("_Strength");
  int maskTex = Shader::PropertyToID("_MaskTex");
  int paintTex = Shader::PropertyToID("_PaintTex");
  int rect = Shader::PropertyToID("_Rect");
  int matrix = Shader::PropertyToID("_Matrix");
};
// Built at first use and kept, so the names are looked up once and not during static
// initialization.
const Ids& Id() {
  static const Ids ids;
  return ids;
}

// Texel (x, y) of the target's grid read from `t`: exact when sizes match.
Color32 At(const Texture* t, int x, int y, int w, int h) {
  // A missing texture reads as fully transparent, so a Layer pass without a mask shows only the
  // committed paint.
  if (!t || t->Pixels().empty()) return {0, 0, 0, 0};
  if (t->width() == w && t->height() == h) return t->Pixels()[static_cast<size_t>(y) * w + x];
  // The half texel aims at the texel's centre: x = 0 of 4 samples at 0.125.
  return ToColor32(t->Sample((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h));
}

float Alpha(Color32 c) { return static_cast<float>(c.a) / 255.0f; }

// The part of the target a pass covers: "_Rect" cut to the target, or all of it.
RectInt Region(const Material& m, int w, int h) {
  // "_Rect" holds x, y, width and height in texels. Its edges are rounded outward so that partly
  // covered texels are included: x 2.3 with width 4.2 covers 2 up to 7.
  if (!m.HasVector(Id().rect)) return {0, 0, w, h};
  const Vector4 r = m.GetVector(Id().rect);
  // Checked before the casts, since converting a NaN or an infinity to int is undefined.
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z) || !std::isfinite(r.w)) return {0, 0, w, h};
  const int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, h);
  const int x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.z)), 0, w);
  const int y1 = std::clamp(static_cast<int>(std::ceil(r.y + r.w)), 0, h);
  // A negative width or height becomes an empty region, which the loops skip.
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// The soft dot of a brush without an image: full in the middle, gone at the rim.
float SoftDot(float x, float y) {
  const float r2 = x * x + y * y;
  // Needed because the square below would turn positive again outside the rim. Halfway out, r2 is
  // 0.25 and the dot gives 0.75 * 0.75, about 0.56.
  if (r2 >= 1) return 0;
  const float t = 1 - r2;
  return t * t;
}

}  // namespace

void BoardPaintShader::RegisterShaders() {
  Graphics::RegisterShader(kMaskFillName, std::make_unique<BoardPaintShader>(Kind::MaskFill));
  Graphics::RegisterShader(kShadowName, std::make_unique<BoardPaintShader>(Kind::Shadow));
  Graphics::RegisterShader(kDecorName, std::make_unique<BoardPaintShader>(Kind::Decor));
  Graphics::RegisterShader(kLayerName, std::make_unique<BoardPaintShader>(Kind::Layer));
  Graphics::RegisterShader(kSprayStampName, std::make_unique<BoardPaintShader>(Kind::SprayStamp));
}

void BoardPaintShader::Blit(const BlitPass& p) {
  RenderTexture& dst = p.destination;
  const int w = dst.width(), h = dst.height();
  const auto out = dst.MutablePixels();
  const Material& m = p.material;
  // Only the Layer pass heeds "_Rect"; the other kinds cover the whole target.
  const RectInt region = kind_ == Kind::Layer ? Region(m, w, h) : RectInt{0, 0, w, h};
  const Color color = m.color();
  const Texture* shadow = m.GetTexture(Id().shadowTex);
  const Texture* mask = m.GetTexture(Id().maskTex);
  const Texture* committed = m.GetTexture(Id().paintTex);
  // A NaN would pass through clamp, so a strength that is not finite counts as no shadow.
  const float strength = std::isfinite(m.GetFloat(Id().strength)) ? std::clamp(m.GetFloat(Id().strength), 0.0f, 1.0f)
                                                                   : 0.0f;
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x) {
      Color32& texel = out[static_cast<size_t>(y) * w + x];
      const Color32 src = At(p.source, x, y, w, h);
      switch (kind_) {
        case Kind::MaskFill:
          // The source gives only the coverage; the colour comes from the material and goes over
          // what the target already holds.
          texel = PaintBlend::LayOver(Color(Vector3(color), color.a * Alpha(src)), texel);
          break;
        case Kind::Shadow:
          // Laid over the source, not over the target's old texel, which is replaced. Strength 0.5
          // with a shadow alpha of 128 darkens by about a quarter.
          texel = PaintBlend::LayOver(Color(0, 0, 0, strength * Alpha(At(shadow, x, y, w, h))), src);
          break;
        case Kind::Decor:
          texel = PaintBlend::LayOver(ToColor(src), texel);
          break;
        case Kind::Layer: {
          const Color32 under = At(committed, x, y, w, h);
          // Where nothing was sprayed the mask does not matter, so its lookup is skipped.
          const uint8_t open = src.a == 0 ? 0 : At(mask, x, y, w, h).a;
          // Most texels are wholly one or the other: no blend needed there.
          if (open == 0) {
            texel = under;
          } else if (open == 255 && src.a == 255) {
            texel = src;
          } else {
            const Color spray = ToColor(src);
            // The mask scales the spray's alpha: opaque spray under a mask of 128 covers the
            // committed paint by about half.
            texel = PaintBlend::LayOver(Color(Vector3(spray), spray.a * (static_cast<float>(open) / 255.0f)), under);
          }
          break;
        }
        case Kind::SprayStamp:
          texel = src;
          break;
      }
    }
}

// False comes back only for the kinds that do not stamp. A stamp that draws nothing still returns
// true and leaves touched_ empty.
bool BoardPaintShader::DrawMesh(const MeshPass& p) {
  touched_ = {};
  if (kind_ != Kind::SprayStamp) return false;
  RenderTexture& dst = p.target;
  const int w = dst.width(), h = dst.height();
  // The brush quad's own square (-1..1) in clip space: an affine map, so the
  // stamp's texels map back into the square exactly.
  const Matrix4x4 place = p.matrix * p.material.GetMatrix(Id().matrix);
  const glm::mat2 linear{Vector2(place[0]), Vector2(place[1])};
  const Vector2 offset{place[3]};
  // A square flattened to a line or a point covers no area and has no inverse.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return true;
  const glm::mat2 inverse = glm::inverse(linear);
  // The four corners give the box to scan, since a rotated square reaches beyond its unrotated
  // sides.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vector2 c : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)}) {
    const Vector2 q = linear * c + offset;
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return true;
  // Clip space runs from -1 to 1 across the target: on 256 texels, -0.5 falls on 64 and 0 on 128.
  const auto toTexel = [](float clip, int size) { return (clip + 1) * 0.5f * static_cast<float>(size); };
  const int x0 = std::clamp(static_cast<int>(std::floor(toTexel(minX, w))), 0, w);
  const int x1 = std::clamp(static_cast<int>(std::ceil(toTexel(maxX, w))), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor(toTexel(minY, h))), 0, h);
  const int y1 = std::clamp(static_cast<int>(std::ceil(toTexel(maxY, h))), 0, h);
  if (x0 >= x1 || y0 >= y1) return true;
  const Color tint = p.material.color();
  const Texture* brush = p.material.mainTexture();
  const bool image = brush && !brush->Pixels().empty();
  const auto out = dst.MutablePixels();
  // What the stamp really wrote, which a rotated square's box overstates.
  int wx0 = x1, wy0 = y1, wx1 = x0 - 1, wy1 = y0 - 1;
  for (int y = y0; y < y1; ++y) {
    const float cy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
    for (int x = x0; x < x1; ++x) {
      const float cx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
      // Goes from each target texel back into the brush, so a rotated or enlarged stamp leaves no
      // gaps.
      const Vector2 local = inverse * (Vector2(cx, cy) - offset);
      // Drops the corners of the box that lie outside the rotated square.
      if (std::abs(local.x) > 1 || std::abs(local.y) > 1) continue;
      const float a = image ? brush->Sample(local.x * 0.5f + 0.5f, local.y * 0.5f + 0.5f).a : SoftDot(local.x, local.y);
      // Skips coverage under half an 8-bit step. Written as a negated comparison so that a NaN is
      // skipped as well.
      if (!(a * tint.a > 0.5f / 255.0f)) continue;
      Color32& texel = out[static_cast<size_t>(y) * w + x];
      texel = PaintBlend::LayOver(Color(Vector3(tint), tint.a * a), texel);
      wx0 = std::min(wx0, x), wx1 = std::max(wx1, x);
      wy0 = std::min(wy0, y), wy1 = std::max(wy1, y);
    }
  }
  // The bounds started out crossed and are still so if no texel was written.
  if (wx1 < wx0) return true;
  // The bounds are inclusive, hence the + 1: columns 3 to 5 make a width of 3.
  touched_ = {wx0, wy0, wx1 - wx0 + 1, wy1 - wy0 + 1};
  return true;
}
}  // namespace ws
