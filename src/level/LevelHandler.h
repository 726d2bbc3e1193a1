#pragma once
// A level: an ordered list of steps run one at a time in the frame loop.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "level/StepBase.h"

namespace ws {

class StateHash;

class LevelHandler : public Component {
 public:
  std::vector<Handle<Canvas>> canvases;
  std::vector<Handle<StepBase>> steps;
  int stepIndex = 0;
  int stepCount = 0;
  // Unscaled real seconds since start-up when the level started.
  float timeStart = 0;
  // Real seconds from the start to NextLevel.
  float duration = 0;

  Callback<> OnNextLevel;
  Callback<> OnEvalute;
  // Raised as the level's coins land, before they are saved (not on a level left unpaid).
  Callback<> OnCoinsLanded;
  Callback<LevelHandler&, StepBase&> OnStepBeginAction;
  Callback<LevelHandler&, StepBase&> OnStepEndAction;

  virtual void Initiate() {}
  virtual void StartLevel() {}
  virtual void ClearLevel() {}
  virtual void Release() {}
  virtual void OnStepBegin(StepBase& step) { OnStepBeginAction.Invoke(*this, step); }
  virtual void OnStepEnd(StepBase& step) { OnStepEndAction.Invoke(*this, step); }

  // Sets the world camera of every canvas of the level.
  void SetUICamera(Camera* cam);
  // The current step, or nullptr past the last one.
  StepBase* CurrentStep() const;

  // "level" of the state dump: the step index and the current step's class;
  // mode handlers add what their steps expose.
  virtual nlohmann::ordered_json Dump() const;
  // What Dump holds, fed to `hash` without writing the dump out: a recorded
  // run takes it after every frame. By default the dump itself; a level
  // with a profile feeds its points as one buffer.
  virtual void AddTo(StateHash& hash) const;

  // The per-frame rule: update the current step, advance when it completes.
  void Update() final;
  // The engine destroying the handler releases it.
  void OnDestroy() override { Release(); }

 protected:
  // The skeleton every mode handler follows.
  // Initiate: 60 fps, list the steps (then the mode wires them, then InitializeSteps).
  void SetSteps(std::vector<Handle<StepBase>> list);
  void InitializeSteps();
  // StartLevel tail: StartLevel on every step, take the time, begin step 0.
  void StartSteps();
  void ClearSteps();
  void ReleaseSteps();
  // NextLevel tail: End the evaluation step, take the duration, raise OnNextLevel.
  void FinishLevel(StepBase& evaluation);
  // What LevelHandler::Dump holds: the step index and the step's class.
  void AddStepTo(StateHash& hash) const;
};

}  // namespace ws
