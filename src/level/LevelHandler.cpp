/*
 * Runs a level as a sequence of steps. SetSteps fills the list, InitializeSteps prepares each step
 * and StartSteps begins the first. After that Update passes frame time to the current step and
 * moves stepIndex on once the step reports isCompleted. FinishLevel closes the level and tells
 * listeners through OnNextLevel.
 */
#include "level/LevelHandler.h"

#include <typeinfo>

#include "engine/StateHash.h"
#include "engine/Time.h"
#include "util/SingletonComponent.h"

namespace ws {

void LevelHandler::SetUICamera(Camera* cam) {
  for (auto& c : canvases)
    if (c) c->worldCamera = cam;
}

// A null result also covers an index in range whose step handle is empty.
StepBase* LevelHandler::CurrentStep() const {
  if (stepIndex < 0 || stepIndex >= static_cast<int>(steps.size())) return nullptr;
  return steps[static_cast<size_t>(stepIndex)].Get();
}

nlohmann::ordered_json LevelHandler::Dump() const {
  nlohmann::ordered_json d;
  d["stepIndex"] = stepIndex;
  const StepBase* step = CurrentStep();
  d["step"] = step ? PlainTypeName(typeid(*step)) : "";
  return d;
}

void LevelHandler::AddTo(StateHash& hash) const { hash.AddJson(Dump()); }

void LevelHandler::AddStepTo(StateHash& hash) const {
  hash.AddValue(stepIndex);
  const StepBase* step = CurrentStep();
  // The raw type name goes in here, not the plain one Dump writes. Its text is up to the compiler,
  // so hashes from different compilers may differ.
  hash.Add(step ? std::string_view(typeid(*step).name()) : std::string_view());
}

void LevelHandler::Update() {
  if (stepIndex >= static_cast<int>(steps.size())) return;
  StepBase* step = steps[static_cast<size_t>(stepIndex)].Get();
  if (!step) return;  // a step field the scene never set
  step->OnUpdate(Time::deltaTime);
  if (!step->isCompleted) return;
  // Runs before the index moves, so CurrentStep still returns the finished step to listeners.
  // OnStepBegin below comes after the move and after Begin.
  OnStepEnd(*step);
  ++stepIndex;
  if (stepIndex < stepCount) {
    if (StepBase* next = CurrentStep()) {
      next->Begin();
      OnStepBegin(*next);
    }
  }
}

void LevelHandler::SetSteps(std::vector<Handle<StepBase>> list) {
  Time::targetFrameRate = 60;
  // Appends, so steps already in the list stay ahead of the new ones.
  for (auto& s : list) steps.push_back(s);
  stepCount = static_cast<int>(steps.size());
}

void LevelHandler::InitializeSteps() {
  for (auto& s : steps)
    if (s) s->Initialize();
}

void LevelHandler::StartSteps() {
  // Every step gets StartLevel before the first one gets Begin.
  for (auto& s : steps)
    if (s) s->StartLevel();
  timeStart = Time::realtimeSinceStartup;
  stepIndex = 0;
  if (StepBase* first = CurrentStep()) first->Begin();
}

void LevelHandler::ClearSteps() {
  for (auto& s : steps)
    if (s) s->ClearLevel();
}

void LevelHandler::ReleaseSteps() {
  for (auto& s : steps)
    if (s) s->Release();
}

void LevelHandler::FinishLevel(StepBase& evaluation) {
  evaluation.End();
  // Set before the event so that listeners can read it.
  duration = Time::realtimeSinceStartup - timeStart;
  OnNextLevel.Invoke();
}

}  // namespace ws
