#include "paint/UVSpaceBrushShader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "paint/BrushProperties.h"
#include "paint/PaintBlend.h"

namespace ws {

namespace {

Vector4 Row(const Matrix4x4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// At most 4 box corners plus one per cutting plane.
struct Polygon {
  std::array<Vector3, 16> p;
  int n = 0;
};

// Keeps the part of `in` where dot(plane, (p, 1)) >= 0.
void ClipByPlane(const Polygon& in, const Vector4& plane, Polygon& out) {
  out.n = 0;
  for (int i = 0; i < in.n; ++i) {
    const Vector3& a = in.p[static_cast<size_t>(i)];
    const Vector3& b = in.p[static_cast<size_t>((i + 1) % in.n)];
    const float da = glm::dot(plane, Vector4(a, 1)), db = glm::dot(plane, Vector4(b, 1));
    if (da >= 0) out.p[static_cast<size_t>(out.n++)] = a;
    if ((da >= 0) != (db >= 0)) out.p[static_cast<size_t>(out.n++)] = a + (b - a) * (da / (da - db));
  }
}

struct Range {
  float lo = std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::lowest();
  void Add(float x) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
};

// The axis extent of the part of the box [bmin, bmax] inside every plane: the clipped box
// faces give every corner of that solid but the cone's own corners, which are added when
// they lie in the box.
Range AxisReach(const Vector3& bmin, const Vector3& bmax, std::span<const Vector4> planes, const Matrix4x4& clipToObject,
                Vector2 ndcLo, Vector2 ndcHi) {
  Range r;
  const Vector3 c[8] = {{bmin.x, bmin.y, bmin.z}, {bmax.x, bmin.y, bmin.z}, {bmax.x, bmax.y, bmin.z},
                        {bmin.x, bmax.y, bmin.z}, {bmin.x, bmin.y, bmax.z}, {bmax.x, bmin.y, bmax.z},
                        {bmax.x, bmax.y, bmax.z}, {bmin.x, bmax.y, bmax.z}};
  static constexpr int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
  for (const auto& f : faces) {
    Polygon a, b;
    a.n = 4;
    for (int i = 0; i < 4; ++i) a.p[static_cast<size_t>(i)] = c[f[i]];
    for (const Vector4& plane : planes) {
      ClipByPlane(a, plane, b);
      std::swap(a, b);
      if (a.n == 0) break;
    }
    for (int i = 0; i < a.n; ++i) r.Add(a.p[static_cast<size_t>(i)].x);
  }
  const Vector3 slack = (bmax - bmin) * 1e-4f + 1e-5f;
  for (int i = 0; i < 8; ++i) {
    const Vector4 h = clipToObject * Vector4(i & 1 ? ndcHi.x : ndcLo.x, i & 2 ? ndcHi.y : ndcLo.y, i & 4 ? 1 : -1, 1);
    if (!(std::abs(h.w) > 1e-20f)) return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
    const Vector3 p = Vector3(h) / h.w;
    if (glm::all(glm::greaterThanEqual(p, bmin - slack)) && glm::all(glm::lessThanEqual(p, bmax + slack))) r.Add(p.x);
  }
  return r;
}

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

  std::span<const PaintTexel> texels = map_.Texels();
  const Vector2 ndcLo = lo * 2.0f - 1.0f, ndcHi = hi * 2.0f - 1.0f;
  if (limitToBand) {
    if (!canPaint || texels.empty()) return true;
    const Vector4 rx = Row(clip, 0), ry = Row(clip, 1), rz = Row(clip, 2), rw = Row(clip, 3);
    const Vector4 planes[6] = {rx - ndcLo.x * rw, ndcHi.x * rw - rx, ry - ndcLo.y * rw,
                               ndcHi.y * rw - ry, rz + rw,           rw - rz};
    const Range reach =
        AxisReach(map_.BoundsMin(), map_.BoundsMax(), planes, glm::inverse(clip), ndcLo, ndcHi);
    if (reach.lo > reach.hi) return true;
    // The slack covers rounding between the planes and the per-texel test below, which decides.
    const float slack = 1e-3f * std::max(1.0f, map_.BoundsMax().x - map_.BoundsMin().x);
    texels = map_.Band(reach.lo - slack, reach.hi + slack);
  }

  const Texture* main = m.GetTexture(ids.mainTex);
  const bool mainMatches = main && main->width() == width && main->height() == height;
  const auto out = target.MutablePixels();
  int minX = width, minY = height, maxX = -1, maxY = -1;
  // Whether the brush lays paint on this texel's point, and what.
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
    paint = brush->Sample(b.x, b.y) * tint;
    return paint.a > 0;
  };
  for (const PaintTexel& t : texels) {
    Color paint;
    const bool painted = brushAt(t, paint);
    // Unlimited, every covered texel is written, as a GPU draw would.
    if (!painted && limitToBand) continue;
    const int x = static_cast<int>(t.index % static_cast<uint32_t>(width));
    const int y = static_cast<int>(t.index / static_cast<uint32_t>(width));
    Color32 under{0, 0, 0, 0};
    if (mainMatches)
      under = main->Pixels()[t.index];
    else if (main)
      under = ToColor32(main->Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
    out[t.index] = painted ? PaintBlend::LayOver(paint, under) : under;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (maxX >= 0) touched_ = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return true;
}

}  // namespace ws
