#pragma once
// The spray step built into the workshop: the step with its brush material,
// finger brush, aiming surface and rest poses, the can with its label, spray
// and hiss, and its screen (the colour bar, the mode switch, reset).
#include <memory>

namespace ws {

class ColorChoiceBar;
class ColorPainter;
class RectTransform;
class Scene;
class Texture2D;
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
  // A spray screen's colour bar laid out in `content` (a scroll bar's): the
  // start swatches and the template for more, the first column's left edge `inset` in from the bar's.
  static void LayColorBar(Scene& scene, RectTransform& content, ColorChoiceBar& bar, float inset);
  // The spray can under `root` (the caller hides it once wired): its model, label skin, droplets and
  // the painter on it (the lathe's swing), spraying the `brush` dot.
  static ColorPainter& Can(Scene& scene, Transform& root, std::shared_ptr<Texture2D> brush);
  // The step, ready for its level's Initiate; nullptr when the stage lacks a piece.
  static StepBase* Build(FinishingSetup& setup);
};

}  // namespace ws
