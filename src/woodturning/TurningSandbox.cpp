/*
 * Builds a lathe scene in code and lets the caller drive it frame by frame. The constructor sets
 * up process state, screen, rig and level handler; StartLevel then sets the target and a first
 * chisel, and each Step advances the scene with the sandbox's own clock.
 */
#include "woodturning/TurningSandbox.h"

#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "services/ProcessState.h"
#include "woodturning/Chisel.h"
#include "woodturning/CutStepLevelHandler.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/LatheRig.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

TurningSandbox::TurningSandbox(const ChiselLibrary& chisels, Options options) : chisels_(chisels), options_(options) {
  // Comes before the rig is built, so a random number drawn during the setup already follows the
  // seed.
  ProcessState::Reset(options.seed);
  Screen::SetSize(options.screenWidth, options.screenHeight);

  const LatheRig rig = LatheRig::Build(scene, {.cameraPosition = options.cameraPosition,
                                                .logWidth = options.logWidth,
                                                .logHeight = options.logHeight});
  camera = rig.camera;
  wood = rig.wood;
  woodCollider = rig.woodCollider;
  patternCollider = rig.patternCollider;
  cutStep = rig.cutStep;
  particles = rig.particles;
  audio = rig.audio;
  SceneObject& levelObject = scene.CreateObject("CutStepLevel");
  level = &levelObject.AddComponent<CutStepLevelHandler>();
  level->cutStep = cutStep;
  level->wood = wood;
  // Takes no arguments, so the handler's links are set before it.
  level->Initiate();
}

TurningSandbox::~TurningSandbox() { Input::Reset(); }

void TurningSandbox::StartLevel(std::shared_ptr<const PatternTemplate> target) {
  // Set before the level starts, because starting it begins the cut step.
  cutStep->patternConstructorTemplate = std::move(target);
  level->StartLevel();
  // The result is ignored: without this chisel in the library the level still starts.
  SpawnChisel("rnd_big");
}

bool TurningSandbox::SpawnChisel(std::string_view id) {
  const ChiselTemplate* t = chisels_.Find(id);
  if (!t) {
    log::warn("TurningSandbox: no chisel '{}'", id);
    return false;
  }
  cutStep->SpawnChisel(*t);
  return true;
}

void TurningSandbox::Step(float dt) { FrameDriver::Step(scene, &clock, dt); }

Chisel* TurningSandbox::chisel() const { return cutStep ? cutStep->currentChisel.Get() : nullptr; }

}  // namespace ws
