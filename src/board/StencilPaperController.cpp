/*
 * Shows a stencil sheet being peeled from a corner. ConstructMesh builds one flat mesh for both
 * faces and picks up the materials that SetPaintOn and UpdateFold write to, so it comes before
 * them. Start places the corner and works out the limit directions Curl needs. Curl only shifts
 * backPoint; the flap, the mask and the fold line follow when UpdateFold runs. Textures go through
 * a property block per face, the fold line through the materials.
 */
#include "board/StencilPaperController.h"

#include <cmath>
#include <limits>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Shader.h"
#include "geometry/MeshUtility.h"
#include "geometry/PolygonExtension.h"

namespace ws {

namespace {

constexpr int kCornerSegments = 8;
constexpr const char* kPaintOn = "PAINT_ON";

struct Ids {
  int maskTex = Shader::PropertyToID("_MaskTex");
  int paintTex = Shader::PropertyToID("_PaintTex");
  int line = Shader::PropertyToID("_Line");
};
const Ids& Id() {
  static const Ids ids;
  return ids;
}

// Measured from +x towards +z, the same way Curl measures the angle of a move.
Vector3 LimitDirection(float degrees) {
  const float a = degrees * kDeg2Rad;
  return {std::cos(a), 0, std::sin(a)};
}

}  // namespace

void StencilPaperController::ConstructMesh(Vector2 size, float roundedSize) {
  const IntPolygon outline = PolygonExtension::GenerateBoardPolygons(size.x - 2 * roundedSize, size.y - 2 * roundedSize,
                                                                     roundedSize, kCornerSegments);
  auto mesh = std::make_shared<Mesh>(MeshUtility::CreateMeshSurfaceFromPolygons({outline}, size));
  // Flat in x, z; the sheet's y becomes -z so that v runs as the paint
  // textures' rows do (row 0 along the far edge).
  for (Vector3& v : mesh->vertices) v = {v.x, 0, -v.y};
  mesh->normals.assign(mesh->vertices.size(), Vector3(0, 1, 0));
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  // Both faces share the one mesh, so a later change to it shows on both.
  for (const Handle<MeshRenderer>& r : {frontfaceMeshRenderer, backfaceMeshRenderer}) {
    if (!r) continue;
    if (auto* filter = r->GetComponent<MeshFilter>()) filter->mesh = mesh;
  }
  frontfaceMaterial = frontfaceMeshRenderer ? frontfaceMeshRenderer->material() : nullptr;
  backfaceMaterial = backfaceMeshRenderer ? backfaceMeshRenderer->material() : nullptr;
}

void StencilPaperController::SetPaintOn(bool flag) {
  for (const auto& m : {frontfaceMaterial, backfaceMaterial}) {
    if (!m) continue;
    if (flag)
      m->EnableKeyword(kPaintOn);
    else
      m->DisableKeyword(kPaintOn);
  }
}

void StencilPaperController::SetMaskTexture(Texture* texture) {
  frontBlock_.SetTexture(Id().maskTex, texture);
  backBlock_.SetTexture(Id().maskTex, texture);
  ApplyBlocks();
}

// Only the front face gets the paint texture, while the mask goes to both.
void StencilPaperController::SetPaintTexture(Texture* texture) {
  frontBlock_.SetTexture(Id().paintTex, texture);
  ApplyBlocks();
}

void StencilPaperController::ApplyBlocks() {
  if (frontfaceMeshRenderer) frontfaceMeshRenderer->SetPropertyBlock(frontBlock_);
  if (backfaceMeshRenderer) backfaceMeshRenderer->SetPropertyBlock(backBlock_);
}

// Moves the corner and hands the move actually made back through `move`. One outside the angle
// limits is replaced by its projection onto the direction of the limit it passed: with a limit
// along +x, (3, 0, 4) becomes (3, 0, 0).
void StencilPaperController::Curl(Vector3& move) {
  if (!backPoint) return;
  const float a = std::atan2(move.z, move.x) * kRad2Deg;
  if (a < curlInLowerLimitAngle || a > curlInUpperLimitAngle) {
    const Vector3 limit = a < curlInLowerLimitAngle ? curlInLowerLimitDirection : curlInUpperLimitDirection;
    const float ll = glm::dot(limit, limit);
    // A limit direction of zero length stops the move instead of dividing by zero.
    move = ll < std::numeric_limits<float>::min() ? Vector3(0) : glm::dot(move, limit) / ll * limit;
  }
  backPoint->transform().localPosition += move;
}

Vector3 StencilPaperController::GetCurlPosition() const {
  return backPoint ? backPoint->transform().localPosition : Vector3(0);
}

// Curl uses these stored directions, so run this again whenever a limit angle changes.
void StencilPaperController::PreCalculateCurlInLimit() {
  curlInLowerLimitDirection = LimitDirection(curlInLowerLimitAngle);
  curlInUpperLimitDirection = LimitDirection(curlInUpperLimitAngle);
}

void StencilPaperController::Start() {
  if (backPoint) backPoint->transform().localPosition = kCornerStart;
  PreCalculateCurlInLimit();
}

void StencilPaperController::UpdateFold() {
  if (!backPoint || !frontPoint) return;
  Transform& corner = backPoint->transform();
  const Vector3 b = corner.position(), f = frontPoint->transform().position();
  const Vector3 gap = b - f;
  // With the two points within 0.00001 of each other the fold has no direction to normalise, so
  // the last fold stays.
  if (glm::dot(gap, gap) < 1e-10f) return;
  const Vector3 d = glm::normalize(gap);
  const float phi = std::atan2(d.x, -d.z);
  // The flap is the sheet mirrored across the fold line: the corner turns by
  // twice the line's angle, its flap child is mirrored in x.
  const float degrees = (-phi * kRad2Deg + 180) * 2 + 180;
  // For d along +x, phi is 90 and the turn 360 degrees, which leaves the child's mirroring in x
  // alone. For d along -z, phi is 0 and the turn 540, a half turn that makes it a mirroring in z.
  corner.localRotation = glm::angleAxis(degrees * kDeg2Rad, Vector3(0, 1, 0));
  if (backfaceMeshRenderer && backfaceMeshRenderer->transform().parent() == &corner) {
    // The flap's sheet point under the rest corner sits on the corner.
    const Vector3 rest = frontPoint->transform().localPosition;
    Transform& flap = backfaceMeshRenderer->transform();
    // With rest at (5, 0, 5), the sheet point x = 5, z = 5 lands at -5 + 5 = 0 and 5 - 5 = 0, the
    // corner's origin. This holds only in the corner's own space, hence the parent check.
    flap.localPosition = {rest.x, 0, -rest.z};
    flap.localScale = {-1, 1, 1};
  }
  // The fold line runs through the midpoint, square to d, so the lifted corner is the mirror image
  // of the front point.
  const Vector3 m = (b + f) * 0.5f;
  if (maskTransform) {
    Transform& mask = maskTransform->transform();
    // Right along (d.z, 0, -d.x): the turn about y that takes +x there.
    mask.localRotation = glm::angleAxis(std::atan2(d.x, d.z), Vector3(0, 1, 0));
    // The midpoint is in world space and has to be brought into the parent's space; without a
    // parent the two are the same.
    mask.localPosition = mask.parent() ? mask.parent()->InverseTransformPoint(m) : m;
  }
  // Coefficients of a x + b z + c, zero on the fold and negative on the corner's side. With the
  // front point at x = 0 and the corner at x = 4 this is (-1, 0, 2): 2 at the front point, -2 at
  // the corner.
  line = {-d.x, -d.z, m.x * d.x + m.z * d.z, 0};
  for (const auto& mat : {frontfaceMaterial, backfaceMaterial})
    if (mat) mat->SetVector(Id().line, line);
}

}  // namespace ws
