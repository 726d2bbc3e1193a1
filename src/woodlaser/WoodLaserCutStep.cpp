/*
 * Runs the laser cutting step, from the board sliding in to the laser flying out. StartLevel
 * places the board and builds the guide line twice, as a mesh to see and as an edge collider to
 * snap to. Begin then plays a chain of coroutines for board, line and laser, whose last link turns
 * touchEnabled on. From then on OnUpdate turns finger travel into tool positions and strokes, and
 * the contact's OnCutterMoved callback makes laser and chips follow. End shuts touches off and
 * sets ending_, which the waiting coroutines check, and isCompleted follows once the laser has
 * left.
 */
#include "woodlaser/WoodLaserCutStep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "board/BoardLayers.h"
#include "board/BoardToolContact.h"
#include "board/Collider2DTrigger.h"
#include "board/LevelProperty.h"
#include "board/RouterPath.h"
#include "board/TerrainCutter.h"
#include "engine/Camera.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/MeshUtility.h"
#include "geometry/PolygonExtension.h"
#include "level/CameraPivot.h"
#include "level/ToolParticles.h"
#include "util/TouchUtility.h"
#include "woodlaser/LaserController.h"
#include "level/SwipeHint.h"
#include "woodlaser/WoodLaserCutUIView.h"

namespace ws {

namespace {

const int kLowerBound = Shader::PropertyToID("_LowerBound");
const int kUpperBound = Shader::PropertyToID("_UpperBound");

constexpr Vector3 kBoardPosition{-15, WoodLaserCutStep::kFaceHeight, -15};
constexpr Vector3 kBoardAngles{90, 0, 0};
constexpr Vector3 kRigPosition{0, -5.7f, -5.5f};
constexpr float kRigPitch = -7;
constexpr float kBoardSlide = 60;
constexpr float kChipsHeight = 3;
constexpr float kHeadAboveBoard = WoodLaserCutStep::kFaceHeight;

// Nearest point to `p` on segment a-b.
Vector2 NearestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
  // Projects p onto the line and clamps to the segment's ends. Two equal points give a squared
  // length of 0, where t stays 0 and a is returned instead of dividing by zero.
  const Vector2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

}  // namespace

void WoodLaserCutStep::Initialize() {
  if (!contact || !contact->wood || !contact->cutter) {
    log::error("WoodLaserCutStep: no board to cut; the step stays idle");
    return;
  }
  DestructibleTerrain& wood = *contact->wood;
  // Physics2D takes a mask with one bit per layer, not the layer's number.
  woodLayerMask = 1 << BoardLayers::kWood;
  raycastPlane = Plane{.normal = {0, 1, 0}, .distance = 0};
  // A board with rounded corners, a radius of an eighth of its width.
  const float w = static_cast<float>(wood.resolutionX) * wood.blockSize;
  const float h = static_cast<float>(wood.resolutionY) * wood.blockSize;
  const float r = 0.125f * w;
  IntPolygon rounded;
  // The outline is made around the origin, so each point moves by half the board's size to count
  // from the board's corner.
  for (const Vector2& p : PolygonExtension::GenerateBoardVertices(w - 2 * r, h - 0.25f * h, r, 8))
    rounded.push_back(PolygonExtension::ToVector2i(p + Vector2(w / 2, h / 2)));
  contact->Initialize(&rounded);
  // The callback holds a handle and tests it, so a move reported after the step is gone does
  // nothing.
  contact->OnCutterMoved = [self = Handle<WoodLaserCutStep>(this)](Vector2 pos) {
    if (self) self->OnCutterMoved(pos);
  };

  // The collider sits on an object of its own, not under the step, which is why OnDestroy has to
  // remove it.
  SceneObject& col = scene().CreateObject("COL");
  edgeCollider2D = &col.AddComponent<EdgeCollider2D>();
  colliderObject_ = &col;

  if (cutView) {
    Handle<WoodLaserCutStep> self(this);
    cutView->OnFinish = [self] {
      if (self) self->OnFinish();
    };
    cutView->OnReset = [self] {
      if (self) self->OnReset();
    };
  }
}

void WoodLaserCutStep::OnDestroy() {
  if (colliderObject_) scene().Destroy(*colliderObject_);
}

void WoodLaserCutStep::StartLevel() {
  isCompleted = false;
  ending_ = false;
  snapModeMoveDistance = 0;
  if (!contact || !contact->wood) return;
  DestructibleTerrain& wood = *contact->wood;
  wood.transform().localPosition = kBoardPosition;
  wood.transform().SetLocalEulerAngles(kBoardAngles);
  if (cameraPivot) {
    cameraPivot->transform().localPosition = kRigPosition;
    cameraPivot->SetAngles(kRigPitch, 0);
  }
  if (contactSfx) contactSfx->SetActive(true);
  if (peerVfx) peerVfx->sceneObject().SetActive(true);
  if (laser) laser->sceneObject().SetActive(true);

  shapePoints.clear();
  guidePoints.clear();
  if (levelProperty) {
    const float s = levelProperty->TargetScale();
    wood.CalculateCenterBlockIndex(contact->offset + s * levelProperty->center);
    shapePoints = RouterPath::ShapePoints(levelProperty->points, s);
    // ShapePoints closes its loop by repeating the first point, hence the 1. The guide points come
    // back without that repeat.
    guidePoints = CalculateExternalLine(shapePoints, kGuideBias, 1);
  } else {
    log::error("WoodLaserCutStep: a level started without its board level; no guide line is drawn");
  }
  if (edgeCollider2D) {
    // Closed, so the way back to the first point is guide line too.
    std::vector<Vector2> loop = guidePoints;
    if (!loop.empty()) loop.push_back(loop.front());
    edgeCollider2D->SetPoints(loop);
    edgeCollider2D->transform().SetPosition(Vector3(contact->offset, 0));
  }
  if (lineMeshRenderer) {
    lineMeshRenderer->sceneObject().SetActive(true);
    if (!lineMesh) lineMesh = std::make_shared<Mesh>();
    if (auto* filter = lineMeshRenderer->sceneObject().GetComponent<MeshFilter>()) filter->mesh = lineMesh;
    lineMeshTotalLength = 0;
    // A line needs two points. With fewer the mesh is cleared, since it is reused and would still
    // show the last level's line.
    if (guidePoints.size() >= 2)
      MeshUtility::CreateLineMeshFromPoints(*lineMesh, guidePoints, kGuideWidth, lineMeshTotalLength);
    else
      lineMesh->Clear();
  }
  // With both bounds at 0 no part of the line shows; BeginRoutine raises the upper one to draw it.
  if (lineMaterial) {
    lineMaterial->SetFloat(kLowerBound, 0);
    lineMaterial->SetFloat(kUpperBound, 0);
  }
  contact->ResetWoodShape();
}

void WoodLaserCutStep::Begin() {
  isCompleted = false;
  ending_ = false;
  sceneObject().SetActive(true);
  if (cutView) {
    cutView->Show();
    cutView->SetFinishButtonEnabled(false);
    if (cutView->tutorialSwipe) cutView->tutorialSwipe->Hide(false);
  }
  StartCoroutine(BeginRoutine());
}

// Entrance of the level: the tool waits out of sight while the board slides in, the guide line
// draws itself, and only then does the laser come.
Routine WoodLaserCutStep::BeginRoutine() {
  if (contact) contact->SetClipPosFromWorld(laserHiddenPosition);
  if (contact && contact->wood) {
    Transform& board = contact->wood->transform();
    // The resting place is read before the board is pushed aside, as the slide has to end there.
    const Vector3 home = board.localPosition;
    board.localPosition = home + Vector3(kBoardSlide, 0, 0);
    StartCoroutine(Move(board.localPosition, home, 1, true));
  }
  // The slide runs beside this wait and takes 1 second, which leaves a quarter second of rest
  // before the line starts.
  co_await WaitSeconds{1.25f};
  const float seconds = lineMeshTotalLength / kGuideDrawSpeed;
  for (float t = 0; t < seconds;) {
    co_await NextFrame{};
    t = std::min(seconds, t + Time::deltaTime);
    if (lineMaterial) lineMaterial->SetFloat(kUpperBound, lineMeshTotalLength * (seconds > 0 ? t / seconds : 1));
  }
  // Covers a line of length 0 too, for which the loop does not run.
  if (lineMaterial) lineMaterial->SetFloat(kUpperBound, lineMeshTotalLength);
  co_await WaitSeconds{0.25f};
  ShowLaser();
}

void WoodLaserCutStep::ShowLaser() { StartCoroutine(ShowLaserRoutine()); }

Routine WoodLaserCutStep::ShowLaserRoutine() {
  // The head flies in with its beam off, and the beam comes on at the start position.
  if (laser) laser->SetActive(false);
  co_await Move(laserHiddenPosition, laserStartPosition, 1, false);
  // End may have been called during the flight; going on would switch the beam and the touches
  // back on.
  if (ending_) co_return;
  if (laser) laser->SetActive(true);
  if (contact) contact->SetClipPosFromWorld(laserStartPosition);
  touchEnabled = true;
  StartCoroutine(SwipeHintRoutine());
}

// Shows the swipe hint a second after the laser is ready, but not under a finger that is already
// steering, and takes it away at the first steering touch or when the step ends. The handle is
// tested again after the waits because the hint may be gone by then.
Routine WoodLaserCutStep::SwipeHintRoutine() {
  SwipeHint* hint = cutView ? cutView->tutorialSwipe.Get() : nullptr;
  if (!hint) co_return;
  Handle<SwipeHint> h(hint);
  h->Hide(false);
  co_await WaitSeconds{1};
  while (isTouchCutter) co_await NextFrame{};
  if (!h || ending_) co_return;
  h->Show(true);
  while (!isTouchCutter && !ending_) co_await NextFrame{};
  if (h) h->Hide(true);
}

// Eases the board or the tool from one place to the other. Time is capped at `seconds`, so the
// last frame lands exactly on `to`. The first change comes a frame after the call, so a caller
// that needs the start position at once sets it itself, and a duration of 0 moves nothing.
Routine WoodLaserCutStep::Move(Vector3 from, Vector3 to, float seconds, bool moveBoard) {
  for (float t = 0; t < seconds;) {
    co_await NextFrame{};
    t = std::min(seconds, t + Time::deltaTime);
    const Vector3 p = from + (to - from) * EaseValue(Ease::InOutQuad, t / seconds);
    if (moveBoard) {
      if (contact && contact->wood) contact->wood->transform().localPosition = p;
    } else if (contact) {
      contact->SetClipPosFromWorld(p);
    }
  }
}

void WoodLaserCutStep::End() {
  // A second call must not start another flight out.
  if (ending_) return;
  ending_ = true;
  touchEnabled = false;
  if (cutView) cutView->Hide();
  if (lineMeshRenderer) lineMeshRenderer->sceneObject().SetActive(false);
  if (contactSfx) contactSfx->SetActive(false);
  if (peerVfx) {
    peerVfx->Stop();
    peerVfx->sceneObject().SetActive(false);
  }
  // Only the beam goes out here; the head stays visible until EndRoutine has moved it away.
  if (laser) laser->SetActive(false);
  StartCoroutine(EndRoutine());
}

Routine WoodLaserCutStep::EndRoutine() {
  if (contact) {
    const Vector3 from = ClipToWorldSpace(contact->CutterPos());
    // Leaves sideways from wherever the cut stopped: only x changes.
    co_await Move(from, Vector3(laserHiddenPosition.x, from.y, from.z), 1, false);
  }
  if (laser) laser->sceneObject().SetActive(false);
  isCompleted = true;
}

void WoodLaserCutStep::OnFinish() {
  // The call can come late, after an advert, when the step may already be ending.
  if (!touchEnabled || ending_) return;
  End();
}

void WoodLaserCutStep::OnReset() {
  if (!contact || ending_) return;
  SetCutterPos(contact->WorldToClipSpace(laserStartPosition));
  contact->ResetWoodShape();
  snapModeMoveDistance = 0;
}

// Turns one frame of finger travel into a stroke: screen travel to a point on the board's face,
// then the speed limits, the snap to the guide line, the move and the cut. The beam, chips and
// haptics below are brought up to date even in frames without a touch.
void WoodLaserCutStep::OnUpdate(float dt) {
  const float frame = Time::deltaTime;
  cutThisFrame = false;
  // A finger held down while touches are off counts as new once they are on again, so its travel
  // in between does not make the laser jump.
  if (!touchEnabled) tracking_ = false;
  if (touchEnabled && contact && gameCamera) {
    const Touch* touch = TouchUtility::Enabled() && TouchUtility::TouchCount() > 0 ? &TouchUtility::GetTouch(0)
                                                                                      : nullptr;
    if (!touch) {
      isTouchCutter = false;
      tracking_ = false;
    } else if (!tracking_ || touch->phase == TouchPhase::Began) {
      // A touch that begins on the screen's buttons is theirs, not the laser's.
      tracking_ = true;
      touchOverUi_ = TouchUtility::TouchedUI(touch->fingerId);
      isTouchCutter = !touchOverUi_;
      // Equal positions mean no travel in the first frame: the laser stays where it is and does
      // not leap to the finger.
      previousTouchPosition = currentTouchPosition = touch->position;
    } else if (touchOverUi_) {
      isTouchCutter = false;
    } else {
      isTouchCutter = true;
      currentTouchPosition = touch->position;
      const Vector3 c = contact->cutter->transform().localPosition;
      // The finger moves the spot the beam draws on the board's face, so the
      // spot keeps to the finger's screen travel; the cutter stays in its plane below.
      const Vector3 face(0, kFaceHeight, 0);
      Vector3 screen = gameCamera->WorldToScreenPoint(c + face);
      screen += Vector3(currentTouchPosition - previousTouchPosition, 0);
      const Ray ray = gameCamera->ScreenPointToRay(Vector2(screen));
      // Lifts the tool's plane from height 0 to the board's face at 3.25. The hit point is then
      // lowered by the same 3.25, so q and c can be compared in the tool's own plane.
      const Plane onFace{.normal = raycastPlane.normal, .distance = raycastPlane.distance - kFaceHeight};
      Vector3 q = ray.GetPoint(onFace.Raycast(ray)) - face;
      float u = glm::length(q - c);
      // At 60 frames a second the window is about 0.067 to 0.2 units a frame. Below it
      // previousTouchPosition is left alone, so slow travel adds up over frames until it is
      // enough.
      if (u > kMinSpeed * frame) {
        if (u > kMaxSpeed * frame) {
          q = c + (q - c) / u * (kMaxSpeed * frame);
          u = kMaxSpeed * frame;
        }
        // Travel above the top speed is dropped, not saved: a swipe worth 0.5 units in such a
        // frame moves the laser 0.2, and the other 0.3 is not made up later.
        previousTouchPosition = currentTouchPosition;
        // The stroke's start is taken from the position read before SetCutterPos moves the tool.
        const Vector2 start = contact->WorldToClipSpace(c);
        Vector2 p = contact->WorldToClipSpace(q);
        const Vector2 k = ClosestPositionToShape(p);
        if (glm::length(k - p) < kSnapDistance) {
          const float reach = glm::length(k - start) + kSnapRayExtra;
          const Vector2 dir = k - start;
          // Being near the guide line is not enough: a ray from the tool towards it must also meet
          // wood, at most 0.35 past the line. The length test keeps a zero direction out of the
          // raycast.
          if (glm::length(dir) > 0 && Physics2D::Raycast(start, dir, reach, woodLayerMask)) p = k;
        }
        SetCutterPos(p);
        // Only strokes that change the board count towards the finish, so sweeping over empty
        // space does not bring the button. At top speed the 10 units take about 0.83 seconds.
        if (contact->Clip(start, p)) {
          cutThisFrame = true;
          // Once the distance is reached the sum stands still, so the button is switched on once
          // until a reset or a new level sets the sum back to 0.
          if (snapModeMoveDistance < kFinishDistance) {
            snapModeMoveDistance += u;
            if (snapModeMoveDistance >= kFinishDistance && cutView) cutView->SetFinishButtonEnabled(true);
          }
        }
      }
    }
  }
  if (contact) {
    // Chips stand for contact with wood. Without them the beam reaches 3.054 further, into the
    // gap: with laserLength at 19.1 it is drawn 22.154 long. This has to run every frame, as
    // moving the tool sets the plain length again.
    if (!contact->ChipsPlaying()) {
      if (peerVfx && peerVfx->isPlaying()) peerVfx->Stop();
      if (laser) laser->SetLength(laserLength + kBeamIntoCut);
    } else {
      if (peerVfx && !peerVfx->isPlaying()) peerVfx->Play();
      if (laser) laser->SetLength(laserLength);
    }
    contact->UpdateHaptics(frame, cutThisFrame);
  }
}

void WoodLaserCutStep::SetCutterPos(Vector2 pos) {
  if (contact) contact->SetCutterPos(pos);
}

void WoodLaserCutStep::OnCutterMoved(Vector2 pos) {
  const Vector3 world = ClipToWorldSpace(pos);
  if (peerVfx) peerVfx->transform().localPosition = Vector3(world.x, kChipsHeight, world.z);
  // The length comes first, because placing the head uses it.
  UpdateLaserLength();
  SetLaserTargetPosition(world);
}

Vector3 WoodLaserCutStep::ClipToWorldSpace(Vector2 pos) const {
  // Without a contact the clip position is passed through unchanged.
  return contact ? contact->ClipToWorldSpace(pos, 0) : Vector3(pos, 0);
}

void WoodLaserCutStep::UpdateLaserLength() {
  const float z = contact && contact->cutter ? contact->cutter->transform().localPosition.z : 0;
  // Maps z from -20 to 20 onto lengths from 20 down to 8, held at those ends outside the range.
  // The middle, z = 0, gives 14, and the start position's z of -17 gives 19.1.
  const float t = std::clamp((z + 20) / 40, 0.0f, 1.0f);
  laserLength = 20 - 12 * t;
}

void WoodLaserCutStep::SetLaserTargetPosition(const Vector3& pos) {
  if (!laser) return;
  const float a = kBeamTilt * std::numbers::pi_v<float> / 180;
  // Unit vector from the spot up to the head, tilted towards +z. At 20 degrees and length 14 the
  // head hangs about 13.16 + 3.25 = 16.41 above `pos` and 4.79 behind it.
  const Vector3 d(0, std::cos(a), std::sin(a));
  laser->transform().localPosition = pos + Vector3(0, kHeadAboveBoard, 0) + d * laserLength;
  laser->SetLength(laserLength);
}

Vector2 WoodLaserCutStep::ClosestPositionToShape(Vector2 pos) const {
  // Without a guide line the position itself is returned, so the snap in OnUpdate leaves the tool
  // where it was going.
  if (!edgeCollider2D || edgeCollider2D->pointCount() == 0) return pos;
  // The collider's points are relative to its object, which StartLevel puts at the contact's
  // offset.
  const Vector2 origin(edgeCollider2D->transform().position());
  const auto points = edgeCollider2D->points();
  if (points.size() == 1) return origin + points[0];
  Vector2 best = origin + points[0];
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 q = NearestOnSegment(pos, origin + points[i - 1], origin + points[i]);
    // Squared distances are enough to find the nearest, and they save a root per segment.
    const float d = glm::dot(q - pos, q - pos);
    if (d < bestDistance) bestDistance = d, best = q;
  }
  return best;
}

std::vector<Vector2> WoodLaserCutStep::CalculateExternalLine(const std::vector<Vector2>& points, float bias,
                                                             int pointsLoop) {
  // The repeated points at the end are left out; otherwise the first corner would get a neighbour
  // equal to itself.
  const int n = static_cast<int>(points.size()) - pointsLoop;
  std::vector<Vector2> out;
  if (n <= 0) return out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const Vector2 p = points[static_cast<size_t>(i)];
    // Adding n keeps the index from going negative at i = 0, where the previous point is the last
    // one.
    const Vector2 prev = points[static_cast<size_t>((i - 1 + n) % n)];
    const Vector2 next = points[static_cast<size_t>((i + 1) % n)];
    float length = 0;
    const Vector2 in = PolygonExtension::Normalize(p - prev, length);
    const Vector2 onward = PolygonExtension::Normalize(next - p, length);
    const Vector2 t = PolygonExtension::Normalize(in + onward, length);
    // Turns the averaged direction a quarter to the left. In the clockwise unit square (0,0),
    // (0,1), (1,1), (1,0) the corner (0,0) has the direction (-0.71, 0.71), so a bias of 0.15
    // moves it to about (-0.106, -0.106). The full bias lies along the corner's diagonal, which
    // puts the edges beside a right angle only 0.106 out.
    out.push_back(p + bias * Vector2(-t.y, t.x));
  }
  return out;
}

void WoodLaserCutStep::SpawnLaser(const Template& laserTemplate, const std::string& id) {
  if (laser && laser->GetId() == id) return;
  if (!laserTemplate) return;
  SceneObject& o = Instantiate(laserTemplate, scene(), &transform());
  auto* created = o.GetComponent<LaserController>();
  // Checked before the old head is touched, so a template without a controller costs only the new
  // instance.
  if (!created) {
    log::error("the laser {} has no laser head; the old one stays", id);
    scene().Destroy(o);
    return;
  }
  // GetId reads the object's name, so this is what lets the next call recognise the same laser.
  o.name = id;
  if (laser) {
    // The new head takes over the beam's state, visibility, place and length, so a swap in the
    // middle of a level does not show. All of it must be read before the old head is destroyed.
    created->SetActive(laser->IsActive());
    o.SetActive(laser->sceneObject().activeSelf());
    o.transform().SetPosition(laser->transform().position());
    o.transform().SetRotation(laser->transform().rotation());
    created->SetLength(laserLength);
    scene().Destroy(laser->sceneObject());
  }
  laser = created;
}

}  // namespace ws
