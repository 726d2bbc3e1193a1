#include "content/finishing/UprightPiecePlacement.h"

#include <algorithm>
#include <cmath>

#include "content/finishing/PaintStepLayout.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "level/ToolMotion.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSprayPaintStep.h"

namespace ws {

namespace {

// Air left between the piece and the band's edges, as shares of the band.
constexpr float kAirAbove = 0.02f, kAirBelow = 0.02f, kAirBeside = 0.05f;
// The smallest the piece is shown, and the halvings of the scale the fit is searched in.
constexpr float kSmallest = 0.1f;
constexpr int kSearchSteps = 20;
// How fast the piece glides to its place (ToolMotion::Approach).
constexpr float kGlideRate = 8;
// Points a rim is measured at.
constexpr int kRimPoints = 16;

}  // namespace

UprightPiecePlacement& UprightPiecePlacement::Of(SceneObject& root) {
  if (auto* p = root.GetComponent<UprightPiecePlacement>()) return *p;
  return root.AddComponent<UprightPiecePlacement>();
}

UprightPiecePlacement::Box UprightPiecePlacement::PieceBox() const {
  Box box{{-pieceRadius, -pieceLength / 2, -pieceRadius}, {pieceRadius, pieceLength / 2, pieceRadius}};
  const WoodShapeController* wood = piece ? piece->GetComponent<WoodShapeController>() : nullptr;
  if (!wood || wood->Edge().size() < 2) return box;
  // Stood upright, the profile's x runs up and its radius round.
  float radius = 0;
  for (const Vector2& p : wood->Edge()) radius = std::max(radius, p.y);
  return {{-radius, wood->Edge().front().x, -radius}, {radius, wood->Edge().back().x, radius}};
}

bool UprightPiecePlacement::Fits(const Box& box, const Pose& pose, const Rect& band) const {
  // The rims of the cylinder round the piece: at its ends, round its widest radius.
  Vector2 lo(1e9f), hi(-1e9f);
  for (const float y : {box.lo.y, box.hi.y})
    for (int i = 0; i < kRimPoints; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kRimPoints;
      const Vector3 rim(box.hi.x * std::cos(a), y, box.hi.z * std::sin(a));
      const Vector3 s = camera->WorldToScreenPoint(pose.position + rim * pose.scale);
      if (!(s.z > 0)) return false;
      lo = glm::min(lo, Vector2(s));
      hi = glm::max(hi, Vector2(s));
    }
  return lo.x >= band.x && hi.x <= band.x + band.width && lo.y >= band.y && hi.y <= band.y + band.height;
}

UprightPiecePlacement::Pose UprightPiecePlacement::Place(PaintStepLayout& screen) {
  const Pose designed{shownPosition, 1};
  if (!camera) return designed;
  screen.Apply();
  // The band the screen leaves free, in screen pixels.
  const Rect view = camera->pixelRect();
  float left = view.x, right = view.x + view.width, bottom = view.y, top = view.y + view.height;
  const auto below = [&](const Handle<RectTransform>& r) {
    if (r) top = std::min(top, r->screenRect().y);
  };
  for (const Handle<RectTransform>& c : screen.topControls) below(c);
  for (const Handle<RectTransform>& c : alsoAbove) below(c);
  for (const Handle<RectTransform>& b : screen.bars) {
    if (!b) continue;
    const Rect r = b->screenRect();
    if (screen.arrangement() == PaintStepLayout::Arrangement::Beside)
      right = std::min(right, r.x);
    else
      bottom = std::max(bottom, r.y + r.height);
  }
  if (!(right > left && top > bottom)) return designed;
  const float w = right - left, h = top - bottom;
  const Box box = PieceBox();
  if (Fits(box, designed, {left, bottom, w, h})) return designed;

  // In the middle of the band (less its air), as large as it lets the piece be.
  const Rect band{left + w * kAirBeside, bottom + h * kAirBelow, w * (1 - 2 * kAirBeside),
                  h * (1 - kAirAbove - kAirBelow)};
  Vector3 middle;
  if (!camera->ScreenPointOnPlaneZ(band.center(), shownPosition.z, middle)) return designed;
  // The box's own middle (a piece parted off at one end) on the band's.
  const Vector3 offset(0, 0.5f * (box.lo.y + box.hi.y), 0);
  const auto at = [&](float scale) { return Pose{middle - offset * scale, scale}; };
  float fits = kSmallest, fails = 1;
  for (int i = 0; i < kSearchSteps; ++i) {
    const float scale = 0.5f * (fits + fails);
    (Fits(box, at(scale), band) ? fits : fails) = scale;
  }
  return at(fits);
}

void UprightPiecePlacement::LateUpdate() {
  PaintStepLayout* sprayScreen = nullptr;
  PaintStepLayout* showing = nullptr;
  for (const Handle<PaintStepLayout>& screen : screens) {
    if (!screen) continue;
    if (spray && &screen->sceneObject() == spray->objectUI.Get()) sprayScreen = screen.Get();
    if (screen->sceneObject().activeInHierarchy()) showing = screen.Get();
  }
  if (sprayScreen) {
    const Pose target = Place(*sprayScreen);
    spray->targetPosition = target.position;
    spray->targetScale = target.scale;
  }
  if (!piece || !showing) return;
  const Pose place = Place(*showing);
  Transform& t = piece->transform();
  if (glm::length(t.localPosition - place.position) < 1e-4f && std::abs(t.localScale.x - place.scale) < 1e-4f) return;
  if (showing == sprayScreen) {
    spray->MoveTo(place.position, place.scale);
    return;
  }
  // Glides there: a pattern or decal screen with other bars than the spray's.
  const float k = ToolMotion::Approach(kGlideRate, Time::deltaTime);
  t.localPosition = glm::mix(t.localPosition, place.position, k);
  t.localScale = Vector3(glm::mix(t.localScale.x, place.scale, k));
}

}  // namespace ws
