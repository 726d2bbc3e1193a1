/*
 * Runs the lathe as a loop of pieces: PlayTarget hands a pattern to the cut step, starts the steps
 * and puts the drawing in view, and Done scores the result and starts a timed coroutine. That
 * coroutine either raises OnNextLevel or plays the next target. The accuracy doubles as state,
 * negative while a piece is being cut and a percentage after Done.
 */
#include "content/TurningPlayLevel.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Text.h"
#include "progress/GameUtilsNoti.h"
#include "services/AudioUtils.h"
#include "woodturning/Chisel.h"
#include "woodturning/GameUtilsAccuracy.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {


void TurningPlayLevel::StartLevel() {
  // An indicated pattern replaces the whole target list, so the level has one piece whatever was
  // loaded before.
  if (indicatedPattern) {
    targets.patternContructors = {indicatedPattern};
    targetIndex = 0;
  }
  PlayTarget(targetIndex);
}

void TurningPlayLevel::PlayTarget(int index) {
  if (!cutStep || targets.GetCount() == 0) return;
  targetIndex = index;
  accuracy = -1;
  auto target = targets.GetPatternTemplateAtIndex(index);
  // The template has to be in place before StartSteps() starts the cut. PlaceDrawing() follows
  // that call, as it works on the step's pattern constructor.
  cutStep->patternConstructorTemplate = target;
  if (textTitle) textTitle->text = PieceTitle::Of(target->id);
  StartSteps();
  PlaceDrawing();
  // Only a level without a chisel gets the default one; a chisel chosen for an earlier piece stays
  // in hand.
  if (!cutStep->currentChisel) SelectChisel("rnd_big");
}

// The drawing lies on the lathe plane, inside the log: move it towards the
// camera, just in front of the wood, scaled so it still projects onto the
// same outline.
void TurningPlayLevel::PlaceDrawing() {
  const auto& mid = cutStep->patternConstructor_Mid;
  const Camera* cam = cutStep->mainCamera.Get();
  if (!mid || !cam || !wood) return;
  static const auto material = [] {
    auto m = std::make_shared<Material>("Woodshop/Particle");
    m->name = "target_drawing";
    m->renderQueue = 3000;
    return m;
  }();
  // Scaling about the camera position c keeps each point on its line of sight, so the outline on
  // screen does not change. With the camera at z = -10 and a wood height of 1, front is -1.05 and
  // s = 8.95 / 10 = 0.895; the drawing's origin then moves to c * 0.105, which is z = -1.05.
  const Vector3 c = cam->transform().position();
  const float front = -wood->height - 0.05f;  // the log's nearest surface is at z = -radius
  const float s = (front - c.z) / (0 - c.z);
  for (MeshRenderer* r : {mid->rendererTop.Get(), mid->rendererBot.Get()}) {
    if (!r) continue;
    r->SetMaterial(material);
    r->SetSortingLayerName("Default");
    r->sortingOrder = 5;
    Transform& t = r->transform();
    t.SetPosition(c * (1 - s));
    t.localScale = Vector3(s);
  }
}

void TurningPlayLevel::SelectChisel(std::string_view id) {
  if (customization) customization->UpdateChisel(id);
}

void TurningPlayLevel::Done() {
  // The isCompleted check makes a second press do nothing, so a piece is scored once and only one
  // coroutine is started for it.
  if (!cutStep || cutStep->isCompleted || !wood) return;
  const auto& mid = cutStep->patternConstructor_Mid;
  accuracy = mid && mid->edgeCollider2D ? GameUtils::CalculateWoodturingAccuracy(*wood, *mid->edgeCollider2D)
                                        : 0.0f;
  cutStep->End();
  AudioUtils::PlayLevelCompleted();
  const int shown = static_cast<int>(std::lround(accuracy));
  GameUtils::ShowNoti("ACCURACY " + std::to_string(shown) + "%");
  log::info("piece {} scored {:.1f}%", cutStep->patternConstructorTemplate->id, accuracy);
  OnEvalute.Invoke();
  StartCoroutine(NextPieceAfter(nextPieceDelay));
}

Routine TurningPlayLevel::NextPieceAfter(float seconds) {
  co_await WaitSeconds{seconds};
  if (OnNextLevel)
    NextLevel();
  else
    PlayTarget(targetIndex + 1);
}

void TurningPlayLevel::NextLevel() {
  // Set before the event is raised, so its listeners can read the finished duration.
  duration = Time::realtimeSinceStartup - timeStart;
  OnNextLevel.Invoke();
}

void TurningPlayLevel::Reset() {
  if (cutStep && !cutStep->isCompleted) cutStep->ResetState();
}

nlohmann::ordered_json TurningPlayLevel::Dump() const {
  nlohmann::ordered_json d = CutStepLevelHandler::Dump();
  // A piece not yet scored is written as null, which keeps it apart from a real score of 0.
  d["accuracy"] = accuracy < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(accuracy);
  d["maxReward"] = maxReward;
  return d;
}

}  // namespace ws
