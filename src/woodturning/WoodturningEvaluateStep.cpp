/*
 * Scores the log's edge against the target, then presents the log and opens the level-complete
 * screen. Begin stores the accuracy and starts half-second tweens for position, scale, backdrop
 * and tilt; when the position tween completes, LevelCompleteEffect runs and fills in the screen.
 * Meanwhile OnUpdate spins the log about woodUpVector, which the tilt tween refreshes. The log and
 * the target must be set before Begin, or it stops with an error and no score.
 */
#include "woodturning/WoodturningEvaluateStep.h"

#include "economy/LevelCompletedUIView.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/physics2d/Physics2D.h"
#include "level/ToolParticles.h"
#include "services/AudioUtils.h"
#include "woodturning/GameUtilsAccuracy.h"
#include "woodturning/PatternTemplate.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSerializer.h"

namespace ws {

void WoodturningEvaluateStep::Begin() {
  isCompleted = false;
  isActive = true;
  WoodShapeController* wood = woodShapeController.Get();
  if (!wood || !patternTemplate) {
    log::error("The evaluation step has no {}; the level cannot be scored", wood ? "target" : "log");
    return;
  }
  std::span<const Vector2> profile;
  // Without a collider the profile stays empty and is scored as such.
  if (wood->edgeCollider2D) profile = wood->edgeCollider2D->points();
  const AnimationCurve* shape = curve.get();
  accuracy = GameUtils::CalculateWoodturingAccuracy(
      profile, patternTemplate->points,
      shape ? std::function<float(float)>([shape](float a) { return shape->Evaluate(a); })
            : std::function<float(float)>{});
  log::info("piece {} scored {:.1f}%", patternTemplate->id, accuracy);

  // Must come before the tweens, which take targetPosition and targetScale as they are built.
  if (placeForShow) placeForShow(*this);
  Handle<WoodturningEvaluateStep> self(this);
  Handle<WoodShapeController> log(wood);
  // Copied, so the screen shows the score of this Begin even if accuracy changes during the glide.
  const float score = accuracy;
  Tween::To<Vector3>([log] { return log ? log->transform().position() : Vector3(0); },
                     [log](Vector3 p) {
                       if (log) log->transform().SetPosition(p);
                     },
                     targetPosition, 0.5f)
      .OnComplete([self, score] {
        if (self) self->StartCoroutine(self->LevelCompleteEffect(score));
      })
      .SetTarget(this);

  // A target scale of exactly 1 starts no tween and leaves the log's scale as it is.
  if (targetScale != 1)
    Tween::To<Vector3>([log] { return log ? log->transform().localScale : Vector3(1); },
                       [log](Vector3 v) {
                         if (log) log->transform().localScale = v;
                       },
                       Vector3(targetScale), 0.5f)
        .SetTarget(this);

  if (background) background->SetActive(true);
  if (materialBackground) {
    materialBackground->SetColor(Color(1, 1, 1, 0));
    std::shared_ptr<Material> m = materialBackground;
    // The tween writes through a raw pointer after Begin has returned, so the value lives on the
    // heap and the update callback shares its ownership.
    auto alpha = std::make_shared<float>(0.0f);
    Tween::To<float>(alpha.get(), 1.0f, 0.5f)
        .OnUpdate([m, alpha] { m->SetColor(Color(1, 1, 1, *alpha)); })
        .SetTarget(this);
  }

  tiltAngle_ = 0;
  Tween::To<float>([self] { return self ? self->tiltAngle_ : 0.0f; },
                   [self, log](float angle) {
                     if (!self || !log) return;
                     Transform& t = log->transform();
                     // Only the change since the last update is applied, because OnUpdate turns
                     // the same rotation and setting a whole angle would wipe out the spin. Going
                     // from -4 to -5 degrees adds -1. The difference needs the old tiltAngle_, so
                     // that is stored afterwards.
                     t.localRotation = t.localRotation * glm::angleAxis(glm::radians(angle - self->tiltAngle_),
                                                                        Vector3(1, 0, 0));
                     self->tiltAngle_ = angle;
                     self->woodUpVector = t.right();
                   },
                   -10.0f, 0.5f)
      .SetTarget(this);
}

void WoodturningEvaluateStep::OnUpdate(float dt) {
  if (!isActive || !woodShapeController) return;
  Transform& t = woodShapeController->transform();
  // Multiplied on the left, so the axis is read in the parent's space; the tilt multiplies on the
  // right and turns about the log's own x axis.
  t.localRotation = glm::angleAxis(glm::radians(rotateSpeed * dt), glm::normalize(woodUpVector)) * t.localRotation;
}

Routine WoodturningEvaluateStep::LevelCompleteEffect(float score) {
  AudioUtils::PlayLevelCompleted();
  co_await WaitSeconds{0.2f};
  if (particleConfetti) particleConfetti->Play();
  co_await WaitSeconds{1.5f};
  LevelCompletedUIView* view = levelCompleteView.Get();
  if (!view) co_return;
  view->mode = "woodturning";
  view->Show();
  view->glowStarWorldPosition = targetPosition + Vector3(0, 5.25f, 0);
  view->accuracy = score;
  view->rewardMultiplier = rewardMultiplier;
  view->accuracyThresholds_1 = accuracyThresholds_1;
  view->accuracyThresholds_2 = accuracyThresholds_2;
  view->accuracyThresholds_3 = accuracyThresholds_3;
  Handle<WoodturningEvaluateStep> self(this);
  // The screen may outlive this step; the button then gets false instead of a call on a destroyed
  // object.
  view->KeepProduct = [self] { return self && self->KeepProduct(); };
  view->Open(false, false);
}

void WoodturningEvaluateStep::End() {
  isCompleted = true;
  if (background) background->SetActive(false);
}

void WoodturningEvaluateStep::ClearLevel() {
  if (levelCompleteView) levelCompleteView->Close();
}

bool WoodturningEvaluateStep::KeepProduct() {
  // The caller gets the same false for a missing part as for a failed Save.
  if (!serializer || !woodShapeController || !patternTemplate) {
    log::warn("Keeping a piece: the evaluation step has no {}", !serializer ? "keeper" : "piece");
    return false;
  }
  return serializer->Save(*woodShapeController, patternTemplate->id);
}

void WoodturningEvaluateStep::SetActions(std::function<void()> OnRetryLevel, std::function<void()> OnNextLevel,
                                         std::function<void()> OnCoinsLanded) {
  // The actions go straight to the screen and are not stored here, so levelCompleteView must be
  // set before this call.
  if (levelCompleteView)
    levelCompleteView->SetActions(std::move(OnRetryLevel), std::move(OnNextLevel), std::move(OnCoinsLanded));
}

}  // namespace ws
