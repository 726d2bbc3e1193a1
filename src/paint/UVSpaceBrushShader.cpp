#include "paint/UVSpaceBrushShader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "paint/BrushProperties.h"
#include "paint/PaintBlend.h"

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
    paint = brush_.Sample(b.x, b.y) * tint;
    return paint.a > 0;
  };
  const auto shade = [&](const PaintTexel& t) {
    Color paint;
    const bool painted = brushAt(t, paint);
    // Unlimited, every covered texel is written, as a GPU draw would.
    if (!painted && limitToBand) return;
    const auto [x, y] = texelAt(t.index);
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
  };
  if (limitToBand)
    map_.ForEachReachable([&](const PaintRegion& r) { return reach.MayReach(r); }, shade);
  else
    for (const PaintTexel& t : map_.Texels()) shade(t);
  if (maxX >= 0) touched_ = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return true;
}

}  // namespace ws
