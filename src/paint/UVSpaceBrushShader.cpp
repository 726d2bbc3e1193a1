#include "paint/UVSpaceBrushShader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "paint/BrushProperties.h"
#include "paint/PaintBlend.h"
#include "paint/TexelLanes.h"

namespace ws {

namespace {

Vector4 Row(const Matrix4x4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// Whether some point of a region may lie inside every plane (dot(plane, (p, 1)) >= 0) and
// face the viewer. Only rules a region out where rounding in the per-texel test could not
// bring it back: that test alone decides what is painted.
struct Reach {
  std::array<Vector4, 7> planes;
  bool orthographic = false;
  bool facingKnown = false;
  Vector3 viewer{0};  // the eye in object space, or (orthographic) the direction towards it

  bool MayReach(const PaintRegion& r) const {
    const Vector3 centre = (r.boundsMin + r.boundsMax) * 0.5f, half = (r.boundsMax - r.boundsMin) * 0.5f;
    for (const Vector4& plane : planes) {
      const Vector3 a = glm::abs(Vector3(plane));
      const float most = glm::dot(Vector3(plane), centre) + glm::dot(a, half) + plane.w;
      const float slack = 1e-3f * (glm::dot(a, glm::abs(centre) + half) + std::abs(plane.w)) + 1e-12f;
      if (most < -slack) return false;
    }
    if (!facingKnown || r.normalSpread < 0) return true;
    // n . toViewer <= axis . toViewer + spread |toViewer|, over the box.
    if (orthographic) {
      const float length = glm::length(viewer);
      return !(glm::dot(r.normalAxis, viewer) + r.normalSpread * length < -(1e-3f * length + 1e-12f));
    }
    const Vector3 toViewer = viewer - centre;
    const float length = glm::length(toViewer), radius = glm::length(half);
    return !(glm::dot(r.normalAxis, toViewer) + r.normalSpread * length + radius < -(1e-3f * (length + radius) + 1e-12f));
  }
};

static_assert(sizeof(PaintTexel) == 32 && offsetof(PaintTexel, position) == 8 && offsetof(PaintTexel, normal) == 20);

// Which of up to four texels lie inside the brush's window and face the viewer, and where in
// the window: the texel-by-texel test of DrawMesh, four lanes at once with the same operations
// in the same order (glm's matrix and dot products written out as glm computes them).
struct Window {
  const Matrix4x4& clip;
  const Matrix4x4& modelView;
  const glm::mat3& normalMatrix;
  bool orthographic;
  Vector2 lo, hi;

  // Lane k set when texels[k] (k < count) is inside; (sx, sy) lane k its place in the window.
  TexelLanes::I4 Holds(const PaintTexel* texels, int count, TexelLanes::F4& sx, TexelLanes::F4& sy) const {
    using namespace TexelLanes;
    // A texel's 32 bytes as two vectors: (axis, index, position.x, .y) and (position.z, normal).
    const auto half = [&](int k, int which) {
      F4 v;
      std::memcpy(&v, reinterpret_cast<const char*>(&texels[std::min(k, count - 1)]) + 16 * which, sizeof v);
      return v;
    };
    const std::array<F4, 4> front = Transpose(half(0, 0), half(1, 0), half(2, 0), half(3, 0));
    const std::array<F4, 4> back = Transpose(half(0, 1), half(1, 1), half(2, 1), half(3, 1));
    const F4 px = front[2], py = front[3], pz = back[0], nx = back[1], ny = back[2], nz = back[3];
    // Row r of m * (p, 1): (m0 x + m1 y) + (m2 z + m3 w), as glm's mat4 * vec4.
    const auto product = [&](const Matrix4x4& m, int r) {
      return (Splat(m[0][r]) * px + Splat(m[1][r]) * py) + (Splat(m[2][r]) * pz + Splat(m[3][r]));
    };
    const F4 hx = product(clip, 0), hy = product(clip, 1), hz = product(clip, 2), hw = product(clip, 3);
    I4 in = (hw > Splat(0.0f)) & ~(hz < -hw) & ~(hz > hw);
    sx = hx / hw * Splat(0.5f) + Splat(0.5f);
    sy = hy / hw * Splat(0.5f) + Splat(0.5f);
    in &= ~(sx < Splat(lo.x)) & ~(sx >= Splat(hi.x)) & ~(sy < Splat(lo.y)) & ~(sy >= Splat(hi.y));
    // Row r of the normal matrix times the normal, left to right as glm's mat3 * vec3.
    const auto turned = [&](int r) {
      return Splat(normalMatrix[0][r]) * nx + Splat(normalMatrix[1][r]) * ny + Splat(normalMatrix[2][r]) * nz;
    };
    const F4 mx = turned(0), my = turned(1), mz = turned(2);
    const F4 vx = orthographic ? Splat(0.0f) : -product(modelView, 0);
    const F4 vy = orthographic ? Splat(0.0f) : -product(modelView, 1);
    const F4 vz = orthographic ? Splat(1.0f) : -product(modelView, 2);
    const I4 hasNormal = (mx != Splat(0.0f)) | (my != Splat(0.0f)) | (mz != Splat(0.0f));
    in &= ~hasNormal | ((mx * vx + my * vy) + mz * vz > Splat(0.0f));
    return in & (I4{0, 1, 2, 3} < count);
  }
};

}  // namespace

bool UVSpaceBrushShader::DrawMesh(const MeshPass& p) {
  touched_ = {};
  const BrushProperties& ids = BrushProperties::Ids();
  const Material& m = p.material;
  RenderTexture& target = p.target;
  const int width = target.width(), height = target.height();
  map_.Update(p.mesh, width, height);

  const Texture* brush = m.GetTexture(ids.brushTex);
  const Color tint = m.GetColor(ids.brushColor);
  bool canPaint = brush != nullptr && tint.a > 0;

  // The viewer's space in the camera convention (looking along -z).
  Matrix4x4 modelView = m.GetMatrix(ids.mvMatrix);
  if (p.pass == kProjectorPass) modelView = glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * modelView;
  modelView = modelView * p.matrix;
  const Matrix4x4 projection = m.GetMatrix(ids.pMatrix);
  const Matrix4x4 clip = projection * modelView;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(modelView)));
  const bool orthographic = projection[3][3] != 0.0f;

  // The brush's window in screen fractions, and where in it the brush image starts.
  Vector2 lo(0), hi(1), imageOrigin(0), imageSize(1);
  if (p.pass == kScreenPass) {
    const Vector4 rect = m.GetVector(ids.brushUVRect), cut = m.GetVector(ids.brushUVClamp);
    imageOrigin = Vector2(rect.x, rect.y);
    imageSize = Vector2(rect.z, rect.w);
    lo = glm::max(imageOrigin, Vector2(cut.x, cut.y));
    hi = glm::min(imageOrigin + imageSize, Vector2(cut.z, cut.w));
    canPaint = canPaint && imageSize.x > 0 && imageSize.y > 0;
  }
  canPaint = canPaint && lo.x < hi.x && lo.y < hi.y;

  const Vector2 ndcLo = lo * 2.0f - 1.0f, ndcHi = hi * 2.0f - 1.0f;
  Reach reach;
  if (limitToBand) {
    if (!canPaint || map_.Texels().empty()) return true;
    const Vector4 rx = Row(clip, 0), ry = Row(clip, 1), rz = Row(clip, 2), rw = Row(clip, 3);
    reach.planes = {rx - ndcLo.x * rw, ndcHi.x * rw - rx, ry - ndcLo.y * rw, ndcHi.y * rw - ry, rz + rw, rw - rz, rw};
    reach.orthographic = orthographic;
    const glm::mat3 toObject = glm::inverse(glm::mat3(modelView));
    reach.viewer = orthographic ? toObject * Vector3(0, 0, 1) : -(toObject * Vector3(modelView[3]));
    reach.facingKnown = std::isfinite(reach.viewer.x) && std::isfinite(reach.viewer.y) && std::isfinite(reach.viewer.z);
  }

  if (canPaint) brush_.Use(*brush);
  const Texture* main = m.GetTexture(ids.mainTex);
  const bool mainMatches = main && main->width() == width && main->height() == height;
  const auto out = target.MutablePixels();
  int minX = width, minY = height, maxX = -1, maxY = -1;
  // A texel's column and row; textures are mostly a power of two wide, where no division is needed.
  const auto w = static_cast<uint32_t>(width);
  const bool widthIsPowerOfTwo = std::has_single_bit(w);
  const int widthBits = std::countr_zero(w);
  const auto texelAt = [&](uint32_t index) -> std::pair<int, int> {
    if (widthIsPowerOfTwo) return {static_cast<int>(index & (w - 1)), static_cast<int>(index >> widthBits)};
    return {static_cast<int>(index % w), static_cast<int>(index / w)};
  };
  // Whether the brush lays paint on this texel's point, and what, texel by texel.
  const auto brushAt = [&](const PaintTexel& t, Color& paint) {
    if (!canPaint) return false;
    const Vector4 h = clip * Vector4(t.position, 1);
    if (!(h.w > 0) || h.z < -h.w || h.z > h.w) return false;
    const Vector2 s = Vector2(h.x, h.y) / h.w * 0.5f + 0.5f;
    if (s.x < lo.x || s.x >= hi.x || s.y < lo.y || s.y >= hi.y) return false;
    const Vector3 n = normalMatrix * t.normal;
    if (n != Vector3(0)) {
      const Vector3 toViewer = orthographic ? Vector3(0, 0, 1) : -Vector3(modelView * Vector4(t.position, 1));
      if (!(glm::dot(n, toViewer) > 0)) return false;
    }
    const Vector2 b = (s - imageOrigin) / imageSize;
    paint = brush_.Sample(b.x, b.y) * tint;
    return paint.a > 0;
  };
  // The paint under a texel.
  const auto underOf = [&](const PaintTexel& t) -> Color32 {
    if (mainMatches) return main->Pixels()[t.index];
    if (!main) return {0, 0, 0, 0};
    const auto [x, y] = texelAt(t.index);
    return ToColor32(main->Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
  };
  // Grows the touched rectangle by a texel written.
  const auto written = [&](const PaintTexel& t) {
    const auto [x, y] = texelAt(t.index);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  if (limitToBand) {
    // Only texels that take paint are written, four of a tile's worked on at once.
    using namespace TexelLanes;
    const Window window{clip, modelView, normalMatrix, orthographic, lo, hi};
    const auto paintTile = [&](std::span<const PaintTexel> texels) {
      for (size_t i = 0; i < texels.size(); i += 4) {
        const int count = static_cast<int>(std::min<size_t>(4, texels.size() - i));
        F4 sx, sy;
        const I4 in = window.Holds(&texels[i], count, sx, sy);
        if (None(in)) continue;
        // Lanes outside the window sample its corner, not whatever place they had.
        const F4 bx = (Select(in, sx, Splat(lo.x)) - Splat(imageOrigin.x)) / Splat(imageSize.x);
        const F4 by = (Select(in, sy, Splat(lo.y)) - Splat(imageOrigin.y)) / Splat(imageSize.y);
        Color4 paint = brush_.Sample(bx, by);
        paint = {paint.r * Splat(tint.r), paint.g * Splat(tint.g), paint.b * Splat(tint.b), paint.a * Splat(tint.a)};
        const int laid = Bits(in & (paint.a > Splat(0.0f)));
        if (laid == 0) continue;
        std::array<const PaintTexel*, 4> lane;
        std::array<Color32, 4> below;
        for (int k = 0; k < 4; ++k) {
          lane[static_cast<size_t>(k)] = &texels[i + static_cast<size_t>(std::min(k, count - 1))];
          below[static_cast<size_t>(k)] = underOf(*lane[static_cast<size_t>(k)]);
        }
        std::array<Color32, 4> over;
        StoreTexels(over.data(), PaintBlend::LayOver(paint, LoadTexels(below.data())));
        for (size_t k = 0; k < 4; ++k)
          if (laid >> k & 1) {
            out[lane[k]->index] = over[k];
            written(*lane[k]);
          }
      }
    };
    map_.ForEachReachable([&](const PaintRegion& r) { return reach.MayReach(r); }, paintTile);
  } else {
    // Unlimited, every covered texel is written, as a GPU draw would.
    for (const PaintTexel& t : map_.Texels()) {
      Color paint;
      const Color32 under = underOf(t);
      out[t.index] = brushAt(t, paint) ? PaintBlend::LayOver(paint, under) : under;
      written(t);
    }
  }
  if (maxX >= 0) touched_ = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return true;
}

}  // namespace ws
