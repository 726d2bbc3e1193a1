#pragma once
// The last step of a lathe level: scores the turned profile against the
// target, presents the piece (it glides to its display place, tilts, spins
// slowly, confetti over a fading backdrop) and opens the level-complete
// screen, whose keep button keeps the piece in the gallery.
#include <functional>
#include <memory>
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "level/StepBase.h"

namespace ws {

class AnimationCurve;
class LevelCompletedUIView;
class Material;
class ToolParticles;
class WoodShapeController;
class WoodturningSerializer;
struct PatternTemplate;

class WoodturningEvaluateStep : public StepBase {
 public:
  Handle<WoodShapeController> woodShapeController;
  // The level's target; set by the level handler at level start.
  std::shared_ptr<const PatternTemplate> patternTemplate;
  Handle<ToolParticles> particleConfetti;
  // Reshapes the raw accuracy; null is the straight line.
  std::shared_ptr<const AnimationCurve> curve;
  // Where the piece is shown, world units.
  Vector3 targetPosition{3, 1.75f, 0};
  // The piece's scale at its display place (a place nearer the camera looks bigger).
  float targetScale = 1;
  // Run as the show begins, before the glide: may set the two above from the
  // window's layout at that moment.
  std::function<void(WoodturningEvaluateStep&)> placeForShow;
  // Display spin, degrees per second.
  float rotateSpeed = 80;
  Handle<LevelCompletedUIView> levelCompleteView;
  // The backdrop behind the shown piece and its material, faded in.
  Handle<SceneObject> background;
  std::shared_ptr<Material> materialBackground;
  // Coins per accuracy percent; the level handler sets maximum reward / 100.
  float rewardMultiplier = 3;
  // Accuracy in percent for one, two and three stars.
  float accuracyThresholds_1 = 30, accuracyThresholds_2 = 60, accuracyThresholds_3 = 85;
  // Keeps pieces in the record and their pictures in the data folder.
  std::shared_ptr<const WoodturningSerializer> serializer;
  bool isActive = false;
  Vector3 woodUpVector{1, 0, 0};
  // The score of the last Begin, percent; below 0 before.
  float accuracy = -1;

  void Initialize() override { woodUpVector = {1, 0, 0}; }
  void Release() override {}
  void StartLevel() override { isCompleted = false; }
  void ClearLevel() override;
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // Keeps the shown piece under the target's name; false (logged) when it could not.
  bool KeepProduct();
  // The level-complete screen's retry and next actions, and what runs as its coins land
  // (before they are saved).
  void SetActions(std::function<void()> OnRetryLevel, std::function<void()> OnNextLevel,
                  std::function<void()> OnCoinsLanded = {});

 private:
  Routine LevelCompleteEffect(float score);
  float tiltAngle_ = 0;
};

}  // namespace ws
