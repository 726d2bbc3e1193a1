#pragma once
// The spray step built into the workshop: the step with its brush material,
// finger brush, aiming surface and rest poses, the can with its label, spray
// and hiss, and its screen (the colour bar, the mode switch, reset).
namespace ws {

class Scene;
class SceneObject;
class StepBase;
class Transform;
struct FinishingSetup;

class SprayStepScene {
 public:
  // Side of a colour button, canvas units.
  static constexpr float kCell = 140;
  // One colour button: a cream cell with a rounded swatch, sun-tinted when
  // chosen (the board's spray screen uses the same).
  static SceneObject& SwatchButton(Scene& scene, Transform* parent);
  // The step, ready for its level's Initiate; nullptr when the stage lacks a piece.
  static StepBase* Build(FinishingSetup& setup);
};

}  // namespace ws
