#pragma once
// Where the finished piece is shown: as the evaluation begins, it sizes and
// places the piece so that, standing upright, it fits whole between the
// score card and the stars above it on the window's layout at that moment.
#include "engine/Handle.h"

namespace ws {

class Camera;
class RectTransform;
class WoodturningEvaluateStep;

struct EvaluationPlacement {
  Handle<Camera> camera;
  // The score card (the piece stands above it) and the stars' area, whose
  // top the stars hang from.
  Handle<RectTransform> card;
  Handle<RectTransform> starsArea;
  // The stars' height, in the canvas's units.
  float starsHeight = 260;
  // The upright piece's height at scale 1 (the log's length), world units.
  float pieceLength = 7.5f;
  // The distance of the shown piece along the camera's view, as a world z.
  float depth = -4.4f;
  // The largest scale the piece is shown at.
  float maxScale = 0.55f;

  // Sets the step's target position and scale; leaves them as they are when
  // the layout or the camera is missing.
  void Place(WoodturningEvaluateStep& step) const;
};

}  // namespace ws
