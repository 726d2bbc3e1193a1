#pragma once
// The pattern and decal steps with their screens, built for a finishing
// level: the piece stood upright in front of the camera, reset and done at
// the top, the item bars along the bottom with their lock tags.
namespace ws {

class StepBase;
struct FinishingSetup;

class PaintStepScreens {
 public:
  // WoodturningPatternPaintStep with the pattern bar above the colour bar.
  static StepBase* Pattern(FinishingSetup& setup);
  // WoodturningDecalPaintStep with the decal bar and the decal painter.
  static StepBase* Decal(FinishingSetup& setup);
};

}  // namespace ws
