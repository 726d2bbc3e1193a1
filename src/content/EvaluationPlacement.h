#pragma once
// Where the finished piece is shown: before the evaluation begins it sizes and
// places the piece so that, standing upright, it fits whole between the score
// card and the stars above it on this window's layout. The evaluation step
// glides the piece there.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Camera;
class RectTransform;
class WoodturningEvaluateStep;

class EvaluationPlacement : public Component {
 public:
  Handle<WoodturningEvaluateStep> step;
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

  void LateUpdate() override;
};

}  // namespace ws
