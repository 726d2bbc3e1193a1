/*
 * Builds an image's triangles from back to front: shadow, lip, then face. Populate fits the
 * rectangle with DrawRect, takes a polygon from BuildOutline and sends it as a fan around a centre
 * point, or as one quad for a plain rectangle. Partial fills cut the outline first, by a
 * half-plane for straight fills and by two ray crossings plus sorted outline points for radial
 * ones. The polygon buffers are shared scratch, so each step must use their contents before the
 * next refills them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITree.h"

namespace ws {
namespace {

// Scratch shared by every image: the interface is drawn on one thread.
std::vector<Vector2> gOutline, gClipped, gScreen, gUv;
// An outline point with its angle from the start of a radial sweep, kept together for sorting.
struct Angled {
  float angle;
  Vector2 p;
};
std::vector<Angled> gAngled;

// Keeps the part of a convex polygon where dot(p, n) <= d.
void ClipHalfPlane(const std::vector<Vector2>& in, Vector2 n, float d, std::vector<Vector2>& out) {
  // Cleared before `in` is read, so the two must be different vectors.
  out.clear();
  const size_t count = in.size();
  for (size_t i = 0; i < count; ++i) {
    const Vector2 a = in[i], b = in[(i + 1) % count];
    const float da = glm::dot(a, n) - d, db = glm::dot(b, n) - d;
    if (da <= 0) out.push_back(a);
    // Strict signs keep a corner lying on the line from being added twice. With da = -2 and db = 6
    // the cut falls at 0.25 of the edge.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

Vector3 Desaturate(Vector3 c, float saturation) {
  const float luma = glm::dot(c, Vector3(0.299f, 0.587f, 0.114f));
  // Saturation 0 gives the weighted grey in all three channels, 1 the colour unchanged.
  return Vector3(luma) + (c - Vector3(luma)) * saturation;
}

// First crossing of the ray from `c` along `dir` with the closed polygon.
Vector2 RayExit(Vector2 c, Vector2 dir, const std::vector<Vector2>& poly) {
  // Solves c + t * dir = a + u * e for each edge and keeps the smallest t that is not behind `c`.
  // Without a crossing the result is `c` itself.
  float best = 0;
  bool found = false;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = poly[i], e = poly[(i + 1) % n] - a;
    const float den = dir.x * e.y - dir.y * e.x;
    if (std::abs(den) < 1e-9f) continue;
    const Vector2 ac = a - c;
    const float t = (ac.x * e.y - ac.y * e.x) / den;
    const float u = (ac.x * dir.y - ac.y * dir.x) / den;
    // The slack on u keeps a ray through a corner from slipping between the two edges that meet
    // there.
    if (t >= 0 && u >= -1e-5f && u <= 1 + 1e-5f && (!found || t < best)) {
      best = t;
      found = true;
    }
  }
  return c + dir * (found ? best : 0.0f);
}

float Wrap2Pi(float a) {
  // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 degrees
  // becomes 270.
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

Rect Image::DrawRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite.rect.width <= 0 || sprite.rect.height <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  const float aspect = sprite.rect.width / sprite.rect.height;
  Rect out = r;
  // A 200 x 100 sprite in a 300 x 100 rectangle has aspect 2 against 3, so the width becomes 200
  // and x moves in by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

void Image::SetNativeSize() {
  if (!sprite) return;
  // At 100 pixels per unit a texel takes one canvas unit, at 50 it takes two. The lower bound
  // prevents a division by zero.
  const float k = 100.0f / std::max(sprite.pixelsPerUnit, 1e-3f);
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite.rect.width * k);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite.rect.height * k);
}

void Image::BuildOutline(const Rect& r, float pixelsPerUnit, std::vector<Vector2>& out) const {
  out.clear();
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  // Limited to half the shorter side, so that arcs on opposite corners can meet but not overlap.
  const float radius = shape == ImageShape::RoundedRect
                           ? std::clamp(cornerRadius, 0.0f, 0.5f * std::min(std::abs(r.width), std::abs(r.height)))
                           : 0.0f;
  if (radius <= 0) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return;
  }
  // Enough segments that no chord strays more than ~0.25 px from the arc.
  const float rpx = radius * pixelsPerUnit;
  // A radius of 20 pixels gives acos(0.9875), about 0.158, and so 10 segments per quarter circle.
  const int segments = std::clamp(static_cast<int>(std::ceil(kPi * 0.5f / std::acos(std::max(0.0f, 1.0f - 0.25f / std::max(rpx, 0.5f))))), 2, 32);
  const Vector2 centres[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
  const float starts[4] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
  // Corners run counter-clockwise from the bottom right. Both ends of each arc are added, and the
  // straight sides are the gaps between one arc's end and the next one's start.
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= segments; ++s) {
      const float a = starts[c] + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      out.push_back(centres[c] + radius * Vector2(std::cos(a), std::sin(a)));
    }
}

// Reuses the faded copy until the source texture, its version or the saturation changes. Each new
// saturation value copies and recolours the whole texture again. The sprite must have a texture,
// as it is read without a check.
const Texture* Image::FadedTexture() {
  const float s = std::clamp(saturation, 0.0f, 1.0f);
  if (faded_ && fadedSource_ == sprite.texture && fadedVersion_ == sprite.texture->Version() && fadedSaturation_ == s)
    return faded_.get();
  fadedSource_ = sprite.texture;
  fadedVersion_ = sprite.texture->Version();
  fadedSaturation_ = s;
  faded_ = std::make_shared<Texture2D>(*sprite.texture);
  for (Color32& texel : faded_->MutablePixels()) {
    const Vector3 c = Desaturate(Vector3(texel.r, texel.g, texel.b), s);
    texel = Color32(static_cast<uint8_t>(std::lround(c.r)), static_cast<uint8_t>(std::lround(c.g)),
                    static_cast<uint8_t>(std::lround(c.b)), texel.a);
  }
  faded_->Apply();
  return faded_.get();
}

// Answers no when in doubt: a sprite may have clear texels, and rounded corners or a partial fill
// leave gaps.
bool Image::CoversOpaquely(const UIDrawContext& ctx, const Rect& area) const {
  if (sprite || (type == ImageType::Filled && fillAmount < 1) || (shape == ImageShape::RoundedRect && cornerRadius > 0))
    return false;
  if (color.a * ctx.alpha < 1) return false;
  const Affine2D& m = ctx.toScreen;
  if (m[0][1] != 0 || m[1][0] != 0) return false;  // turned: its bounds are not its face
  const Rect r = uitree::ScreenBounds(m, DrawRect(ctx.rect));
  return r.x <= area.x && r.y <= area.y && r.x + r.width >= area.x + area.width &&
         r.y + r.height >= area.y + area.height;
}

void Image::Populate(UIDrawList& out, const UIDrawContext& ctx) {
  const Rect r = DrawRect(ctx.rect);
  // Also keeps the texture coordinate divisions below from dividing by zero.
  if (r.width <= 0 || r.height <= 0) return;
  const float ppu = ctx.pixelsPerUnit;
  const float aa = 1.0f;  // feather in pixels

  // Sends a convex polygon as a closed fan around the average of its points. Texture coordinates
  // come from the points before `offset` is added; without a frame they are all the same. It
  // overwrites gScreen and gUv, so `poly` must be neither.
  auto emitClosed = [&](const std::vector<Vector2>& poly, Vector2 offset, Color32 col, float feather,
                        const Rect* uvFrame, Rect uvRect) {
    if (poly.size() < 3 || col.a == 0) return;
    gScreen.clear();
    gUv.clear();
    Vector2 centre(0);
    for (const Vector2& p : poly) centre += p;
    centre /= static_cast<float>(poly.size());
    auto uvOf = [&](Vector2 p) {
      if (!uvFrame) return Vector2(0.5f);
      const Vector2 t = (p - uvFrame->min()) / Vector2(uvFrame->width, uvFrame->height);
      return uvRect.min() + t * Vector2(uvRect.width, uvRect.height);
    };
    for (const Vector2& p : poly) {
      gScreen.push_back(Apply(ctx.toScreen, p + offset));
      gUv.push_back(uvOf(p));
    }
    out.AddFan(Apply(ctx.toScreen, centre + offset), uvOf(centre), gScreen, gUv, true, col, feather);
  };

  // Shadow and lip first: they lie under the face.
  if (shadowColor.a > 0) {
    BuildOutline(r, ppu, gOutline);
    out.SetTexture(nullptr);
    // Even an unblurred shadow gets a one-pixel soft edge.
    const float blur = std::max(shadowBlur * ppu, aa);
    emitClosed(gOutline, shadowOffset, UIVertexColor(shadowColor, ctx.alpha), blur, nullptr, {});
  }
  // The lip shrinks as it is pressed: height 10 at press 0.25 leaves 7.5, and at 1 it is gone.
  const float lip = lipHeight * (1.0f - std::clamp(lipPress, 0.0f, 1.0f));
  if (lip > 0) {
    BuildOutline(r, ppu, gOutline);
    // A lip colour with zero alpha means unset: the face colour darkened to 72 % is used.
    const Color lc = lipColor.a > 0 ? lipColor : Color(Vector3(color) * 0.72f, color.a);
    out.SetTexture(nullptr);
    emitClosed(gOutline, {0, -lip}, UIVertexColor(lc, ctx.alpha), aa, nullptr, {});
  }

  const float s = std::clamp(saturation, 0.0f, 1.0f);
  // The tint is faded as well as the texture, or a coloured tint would bring colour back into a
  // grey sprite.
  const Color32 col = UIVertexColor(s < 1 ? Color(Desaturate(Vector3(color), s), color.a) : color, ctx.alpha);
  // Shadow and lip are already in the list here, so they are drawn even when the face is fully
  // transparent.
  if (col.a == 0) return;
  out.SetTexture(!sprite ? nullptr : s < 1 ? FadedTexture() : sprite.texture.get());
  const Rect uvRect = sprite.uvRect();
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  const bool filled = type == ImageType::Filled;
  if (filled && amount <= 0) return;

  // A plain full rectangle: one quad, edges on the pixel grid as laid out.
  if (shape == ImageShape::Rectangle && (!filled || amount >= 1)) {
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vector2 corners[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
      corners[i] = Apply(ctx.toScreen, local[i]);
      const Vector2 t = (local[i] - r.min()) / Vector2(r.width, r.height);
      uvs[i] = uvRect.min() + t * Vector2(uvRect.width, uvRect.height);
    }
    out.AddQuad(corners, uvs, col);
    return;
  }

  BuildOutline(r, ppu, gOutline);
  const float feather = shape == ImageShape::RoundedRect ? aa : 0.0f;
  if (!filled || amount >= 1) {
    emitClosed(gOutline, {0, 0}, col, feather, &r, uvRect);
    return;
  }
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    const bool fromMin = fillOrigin == 0;
    const float lo = horizontal ? r.x : r.y, size = horizontal ? r.width : r.height;
    const Vector2 axis = horizontal ? Vector2(1, 0) : Vector2(0, 1);
    // For a size of 200 from 0 and an amount of 0.25, filling from the low end keeps x <= 50. From
    // the high end it keeps x >= 150, written as -x <= -150 to suit ClipHalfPlane.
    if (fromMin)
      ClipHalfPlane(gOutline, axis, lo + size * amount, gClipped);
    else
      ClipHalfPlane(gOutline, -axis, -(lo + size * (1 - amount)), gClipped);
    emitClosed(gClipped, {0, 0}, col, 0.0f, &r, uvRect);
    return;
  }

  // Radial: a fan from the centre over the part of the outline the sweep covers.
  const Vector2 c = r.center();
  // Origins 0 to 3 start at the bottom, right, top and left.
  static constexpr float kStart[4] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sweep = amount * 2 * kPi;
  // A quarter filled clockwise from the top starts at 90 - 90 = 0 degrees, so it covers the upper
  // right.
  const float a0 = fillClockwise ? start - sweep : start;  // counter-clockwise from a0 to a1
  gAngled.clear();
  for (const Vector2& p : gOutline) {
    const float rel = Wrap2Pi(std::atan2(p.y - c.y, p.x - c.x) - a0);
    // Points exactly on either end of the sweep are left out, because RayExit supplies both ends.
    if (rel > 0 && rel < sweep) gAngled.push_back({rel, p});
  }
  // The outline begins at a fixed corner, not at the sweep's start, so the points need sorting to
  // follow the edge in order.
  std::sort(gAngled.begin(), gAngled.end(), [](const Angled& a, const Angled& b) { return a.angle < b.angle; });
  gClipped.clear();
  gClipped.push_back(RayExit(c, {std::cos(a0), std::sin(a0)}, gOutline));
  for (const Angled& a : gAngled) gClipped.push_back(a.p);
  gClipped.push_back(RayExit(c, {std::cos(a0 + sweep), std::sin(a0 + sweep)}, gOutline));
  gScreen.clear();
  gUv.clear();
  auto uvOf = [&](Vector2 p) {
    const Vector2 t = (p - r.min()) / Vector2(r.width, r.height);
    return uvRect.min() + t * Vector2(uvRect.width, uvRect.height);
  };
  for (const Vector2& p : gClipped) {
    gScreen.push_back(Apply(ctx.toScreen, p));
    gUv.push_back(uvOf(p));
  }
  // Passed as not closed, unlike the other fans: the last point must not be joined to the first
  // across the unfilled part.
  out.AddFan(Apply(ctx.toScreen, c), uvOf(c), gScreen, gUv, false, col, feather);
}

}  // namespace ws
