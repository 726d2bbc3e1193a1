#include "woodturning/WoodShapeController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/MathExtension.h"
#include "geometry/PolygonClipper.h"
#include "geometry/GameUtilsArea.h"
#include "geometry/PolygonExtension.h"
#include "progress/ItemDataCollection.h"
#include "engine/physics3d/Physics3D.h"
#include "woodturning/TurningMeshBuilder.h"

namespace ws {

namespace {

constexpr float kSimplifyTolerance = 0.007f;
constexpr float kCornerRadius = 0.025f;
constexpr float kChipLifetime = 7.5f;
constexpr std::string_view kLogPrefix = "log_";


int DirectionOf(const IntPolygon& chip, const IntPolygon& reference) {
  return chip.front().x - reference.front().x >= 0 ? 1 : -1;
}

float SpanOf(const IntPolygon& ring) {
  return std::abs(PolygonExtension::ToVector2(ring.front()).x - PolygonExtension::ToVector2(ring.back()).x);
}

}  // namespace

void WoodShapeController::InitOrResetState() {
  clearPending_ = false;
  edge_.clear();
  if (edgeCollider2D) edgeCollider2D->sceneObject().SetActive(true);
  const Vector3 p = transform().localPosition;
  const float a = p.x, b = p.y;
  polygon = IntPolygon{
      PolygonExtension::ToVector2i(Vector2(a - width / 2, b)),
      PolygonExtension::ToVector2i(Vector2(a - width / 2, b - height)),
      PolygonExtension::ToVector2i(Vector2(a + width / 2, b - height)),
      PolygonExtension::ToVector2i(Vector2(a + width / 2, b)),
  };
  ExtractEdge();
  BuildCollider();
  ShapeUpdateEvent.Invoke();
}

void WoodShapeController::Clip(const IntPolygon& clipPolygon) {
  if (!polygon) return;
  clipper_.Clear();
  clipper_.AddPolygon(*polygon, PolyType::Subject);
  clipper_.AddPolygon(clipPolygon, PolyType::Clip);
  if (!clipper_.Execute(ClipType::Difference, solution_, PolyFillType::NonZero, PolyFillType::NonZero)) {
    // A failed difference is not "all wood cut away": the player's work stays.
    log::warn("WoodShapeController: a cut failed in the clipper; the profile is kept as it was");
    return;
  }

  // The widest piece along the axis stays; ties keep the earlier one. Rings are turned to
  // start on the axis first: the clipper starts them wherever it likes.
  int held = -1;
  float bestSpan = -1;
  chipRings_.clear();
  for (size_t i = 0; i < solution_.size(); ++i) {
    IntPolygon& ring = solution_[i];
    if (ring.size() < 3 || GameUtils::SignedArea2(ring) <= 0) continue;  // a hole cannot exist in a turned piece
    if (!PolygonClipper::RotateProfileRingToAxis(ring)) {
      chipRings_.push_back(i);  // no axis edge: a loose sliver
      continue;
    }
    const float span = SpanOf(ring);
    if (span > bestSpan) {
      if (held >= 0) {
        const IntPolygon& previous = solution_[static_cast<size_t>(held)];
        LaunchChip(previous, DirectionOf(previous, ring));
      }
      held = static_cast<int>(i);
      bestSpan = span;
    } else {
      LaunchChip(ring, DirectionOf(ring, solution_[static_cast<size_t>(held)]));
    }
  }
  for (size_t i : chipRings_)
    LaunchChip(solution_[i], held >= 0 ? DirectionOf(solution_[i], solution_[static_cast<size_t>(held)]) : 1);
  // Swapped, so the profile and the clipper's result keep their buffers from cut to cut.
  if (held >= 0)
    polygon->swap(solution_[static_cast<size_t>(held)]);
  else
    polygon.reset();

  ExtractEdge();
  BuildCollider();
  ShapeUpdateEvent.Invoke();
  // Raised after the frame's updates, never from inside the cut: the reset it
  // starts rebuilds the edge, collider and mesh and moves the chisel, which is
  // still inside its own touch handling now.
  if (isClear) clearPending_ = true;
}

void WoodShapeController::LateUpdate() {
  if (!clearPending_) return;
  clearPending_ = false;
  if (isClear) ClearEvent.Invoke();
}

void WoodShapeController::SetEdge(std::span<const Vector2> points) {
  edge_.assign(points.begin(), points.end());
  BuildCollider();
  ShapeUpdateEvent.Invoke();
}

void WoodShapeController::SetPolygon(const IntPolygon& profile) {
  IntPolygon ring = profile;
  if (ring.size() < 3 || !PolygonClipper::RotateProfileRingToAxis(ring)) {
    log::warn("WoodShapeController: a profile of {} points without an axis edge; the piece is kept", ring.size());
    return;
  }
  clearPending_ = false;
  if (edgeCollider2D) edgeCollider2D->sceneObject().SetActive(true);
  polygon = std::move(ring);
  ExtractEdge();
  BuildCollider();
  ShapeUpdateEvent.Invoke();
}

void WoodShapeController::ReverseSimplify() {
  ExtractEdge();
  BuildCollider();
  ShapeUpdateEvent.Invoke();
}

void WoodShapeController::ExtractEdge() {
  edge_.clear();
  if (!polygon || polygon->size() <= 3) {
    isClear = true;
    return;
  }
  PolygonExtension::ToVector2List(*polygon, points_);
  MathExtension::Simplify(points_, kSimplifyTolerance);
  PolygonExtension::ToPolygon(points_, *polygon);
  SmoothPoints(points_, smoothed_);
  for (size_t i = 1; i + 1 < smoothed_.size(); ++i) edge_.emplace_back(smoothed_[i].x, -smoothed_[i].y);
  // A ring that simplifies down to its axis chord has no profile left.
  isClear = edge_.empty();
}

void WoodShapeController::BuildCollider() {
  if (!edgeCollider2D) return;
  SceneObject& colliderObject = edgeCollider2D->sceneObject();
  if (isClear || edge_.empty()) {
    colliderObject.SetActive(false);
    return;
  }
  colliderObject.SetActive(true);
  colliderPoints_.clear();
  colliderPoints_.emplace_back(edge_.front().x, 0.0f);
  for (const Vector2& p : edge_) colliderPoints_.emplace_back(p.x, -p.y);
  colliderPoints_.emplace_back(edge_.back().x, 0.0f);
  edgeCollider2D->SetPoints(colliderPoints_);
}

void WoodShapeController::SmoothPoints(std::span<const Vector2> points, std::vector<Vector2>& out) {
  out.clear();
  const size_t m = points.size();
  if (m == 0) return;
  out.push_back(points[0]);
  for (size_t i = 1; i + 1 < m; ++i) {
    const Vector2 a = points[i - 1], c = points[i], b = points[i + 1];
    float la = 0, lb = 0;
    const Vector2 u = PolygonExtension::Normalize(a - c, la);
    const Vector2 v = PolygonExtension::Normalize(b - c, lb);
    const float ha = la / 2, hb = lb / 2;
    // The entry keeps the half-length of the previous segment until that exceeds twice the
    // corner radius; the exit is capped at the radius.
    const float dA = ha / 2 > kCornerRadius ? kCornerRadius : ha;
    const float dB = std::min(hb, kCornerRadius);
    const Vector2 entry = c + u * dA;
    const Vector2 exit = c + v * dB;
    out.push_back(entry);
    for (float t : {1.0f / 3.0f, 2.0f / 3.0f}) {
      const float s = 1 - t;
      out.push_back(entry * (s * s) + c * (2 * t * s) + exit * (t * t));
    }
    // On a short segment the exit is the midpoint, which the next corner's entry supplies.
    if (hb > kCornerRadius) out.push_back(exit);
  }
  if (m > 1) out.push_back(points[m - 1]);
}

void WoodShapeController::LaunchChip(const IntPolygon& chip, int direction) {
  StartCoroutine(CreateDetachedObject(chip, direction));
}

Routine WoodShapeController::CreateDetachedObject(IntPolygon chipPolygon, int direction) {
  SceneObject& chip = scene().CreateObject("DetachedSubject", transform().parent());
  chip.layer = sceneObject().layer;
  chip.transform().localPosition = transform().localPosition;
  chip.transform().localRotation = transform().localRotation;
  auto& filter = chip.AddComponent<MeshFilter>();
  auto& chipRenderer = chip.AddComponent<MeshRenderer>();
  if (auto* logRenderer = GetComponent<Renderer>(); logRenderer && logRenderer->material())
    chipRenderer.materials = {logRenderer->material()};

  std::vector<Vector2> outline;
  if (chipPolygon.size() > 2) outline.reserve(chipPolygon.size() - 2);
  for (size_t i = 1; i + 1 < chipPolygon.size(); ++i) {
    const Vector2 p = PolygonExtension::ToVector2(chipPolygon[i]);
    outline.emplace_back(p.x, -p.y);
  }
  filter.mesh = std::make_shared<Mesh>();
  const Vector3 lp = transform().localPosition;
  TurningMeshBuilder::BuildMesh(*filter.mesh, outline, Vector2(lp.x, lp.y), width, height,
                                circumferenceSegmentCount);

  auto& body = chip.AddComponent<Rigidbody>();
  body.maxAngularVelocity = 60;  // a chip off a spinning log keeps most of its spin
  body.AddRelativeTorque(Vector3(1000, 0, 0));
  body.AddForce(Vector3(static_cast<float>(direction) * 1000.0f, 0, 0));

  Handle<SceneObject> chipHandle(chip);
  Handle<Rigidbody> bodyHandle(body);
  co_await NextFrame{};
  float age = 0;
  while (chipHandle) {
    age += Time::deltaTime;
    if (bodyHandle) bodyHandle->AddForce(Vector3(0, 0, 40));
    co_await NextFrame{};
    if (!chipHandle) co_return;
    if (age >= kChipLifetime) {
      scene().Destroy(*chipHandle);
      co_return;
    }
  }
}

RenderTexture* WoodShapeController::GetPaintTexture() const {
  auto* logRenderer = GetComponent<Renderer>();
  if (!logRenderer || !logRenderer->material()) return nullptr;
  static const int paintTexId = Shader::PropertyToID("_PaintTex");
  return dynamic_cast<RenderTexture*>(logRenderer->material()->GetTexture(paintTexId));
}

std::string WoodShapeController::GetSkinId() const {
  auto* logRenderer = GetComponent<Renderer>();
  if (!logRenderer || !logRenderer->material()) return {};
  const Material* material = logRenderer->material().get();
  // The catalogue knows which log wears this material; its id minus "log_" is what a kept
  // piece records and finds the log by again.
  if (const ItemDataCollection* catalogue = ItemDataCollection::Instance())
    for (const ItemDataLog& item : catalogue->itemDataLogs)
      if (item.mainMaterial.get() == material && item.id.starts_with(kLogPrefix)) return item.id.substr(kLogPrefix.size());
  std::string id = material->name;
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return id;
}

}  // namespace ws
