/*
 * Repeats one paint step without end: Initiate hands the step to the base handler, StartLevel
 * starts it, and a coroutine waits out the round before calling StartLevel again.
 */
#include "content/boardscenes/BoardPaintPlayLevel.h"

#include "board/BoardPaintStepBase.h"
#include "board/LevelProperty.h"
#include "services/AudioUtils.h"

namespace ws {

void BoardPaintPlayLevel::Initiate() {
  SetSteps({Handle<StepBase>(step.Get())});
  InitializeSteps();
}

void BoardPaintPlayLevel::StartLevel() {
  StartSteps();
  StartCoroutine(ReplayWhenDone());
}

Routine BoardPaintPlayLevel::ReplayWhenDone() {
  // Waits only after StartSteps has run, because a null current step is read as the round's end.
  co_await WaitUntil{[this] { return CurrentStep() == nullptr; }};
  AudioUtils::PlayLevelCompleted();
  co_await WaitSeconds{replayDelay};
  StartLevel();
}

void BoardPaintPlayLevel::Release() { ReleaseSteps(); }

nlohmann::ordered_json BoardPaintPlayLevel::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "boardpaint";
  d.update(LevelHandler::Dump());
  d["levelId"] = level ? level->id : "";
  if (step) {
    d["layersLeft"] = step->maskTextures.size();
    d["isCurlIn"] = step->isCurlIn;
    d["isCurlInAuto"] = step->isCurlInAuto;
    d["paperShown"] = step->isPaperShowFinished;
  }
  return d;
}

}  // namespace ws
