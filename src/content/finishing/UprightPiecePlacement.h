#pragma once
// Where the upright piece stands in the paint steps (spray, pattern, decal):
// whole, between the controls along the top and the bars, or beside the bars
// where the screen puts them there (PaintStepLayout), at every window shape.
// Where the designed place (shownPosition, scale 1) fits the showing screen,
// the piece stands there; elsewhere it stands in the middle of the band the
// screen leaves free, at the designed depth, scaled down to fit it (moving it
// back would not do: a piece twice as far would stand behind the lathe). The
// spray step takes its screen's place as its target; while a screen shows,
// the piece follows its place (a step with taller bars, a window that changes
// shape).
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace ws {

class Camera;
class PaintStepLayout;
class RectTransform;
class SceneObject;
class WoodturningSprayPaintStep;

class UprightPiecePlacement : public Component {
 public:
  Handle<Camera> camera;
  // The piece, a child of the stage's root (which stands at the world's origin).
  Handle<SceneObject> piece;
  // The spray step, when the stage has one: its target is kept at the place.
  Handle<WoodturningSprayPaintStep> spray;
  // The paint steps' screens (the spray step's among them), and controls
  // along the top besides theirs (the coin counter).
  std::vector<Handle<PaintStepLayout>> screens;
  std::vector<Handle<RectTransform>> alsoAbove;
  // The designed place, and the largest the piece is shown.
  Vector3 shownPosition{0, -1, -6};
  // The upright piece's size at scale 1 where it has no profile yet (the fresh
  // log, its largest), world units; otherwise its profile's.
  float pieceLength = 7.5f;
  float pieceRadius = 1.8f;

  struct Pose {
    Vector3 position;
    float scale = 1;
  };

  // The stage's placement (on `root`), made on first use.
  static UprightPiecePlacement& Of(SceneObject& root);

  // The place on `screen` for the window as it is now (the screen is laid out first).
  Pose Place(PaintStepLayout& screen);
  void LateUpdate() override;

 private:
  // The cylinder round the piece at scale 1 about its origin, upright, as a
  // box: x and z its widest radius, y along its axis.
  struct Box {
    Vector3 lo, hi;
  };
  Box PieceBox() const;
  // Whether the piece standing at `pose` shows whole inside `band` (screen pixels).
  bool Fits(const Box& box, const Pose& pose, const Rect& band) const;
};

}  // namespace ws
