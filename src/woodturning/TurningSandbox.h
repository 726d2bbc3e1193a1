#pragma once
// A minimal lathe scene without any interface: camera, log, cut step, chisels,
// the target outline collider and a level of the cut step alone. Every
// sandbox starts from a fresh process state. Used by the
// built-in turner, the app's autoplay and the tests.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class AudioSource;
class Camera;
class ChipParticles;
class Chisel;
class CutStepLevelHandler;
class ChiselLibrary;
class EdgeCollider2D;
class WoodShapeController;
class WoodturningCutStep;

struct TurningSandboxOptions {
  // The phone's portrait screen in pixels.
  int screenWidth = 540;
  int screenHeight = 1170;
  // Looks along +z at the lathe plane z = 0 (see docs/LATHE.md).
  Vector3 cameraPosition{0, -2.0f, -20.0f};
  float logWidth = 7.5f;
  float logHeight = 1.8f;
  // The random generator's seed for this sandbox's fresh process state.
  uint64_t seed = 0x5eed;
};

class TurningSandbox {
 public:
  using Options = TurningSandboxOptions;


  // Builds the scene and initialises the cut step; `chisels` must outlive the sandbox.
  explicit TurningSandbox(const ChiselLibrary& chisels, TurningSandboxOptions options = TurningSandboxOptions());
  ~TurningSandbox();
  TurningSandbox(const TurningSandbox&) = delete;
  TurningSandbox& operator=(const TurningSandbox&) = delete;

  // Starts the level on `target` (StartLevel, which begins the cut step), then "rnd_big".
  void StartLevel(std::shared_ptr<const PatternTemplate> target);
  // Spawns the chisel `id` as its button would; false (logged) when the library has none.
  bool SpawnChisel(std::string_view id);
  // One frame of `dt` seconds, as every run steps one (FrameDriver).
  void Step(float dt);

  Chisel* chisel() const;
  const ChiselLibrary& chisels() const { return chisels_; }
  const Options& options() const { return options_; }

  ManualClock clock;
  Scene scene{clock};
  Handle<Camera> camera;
  Handle<WoodShapeController> wood;
  Handle<EdgeCollider2D> woodCollider;
  Handle<EdgeCollider2D> patternCollider;
  Handle<WoodturningCutStep> cutStep;
  Handle<ChipParticles> particles;
  Handle<AudioSource> audio;
  Handle<CutStepLevelHandler> level;

 private:
  const ChiselLibrary& chisels_;
  Options options_;
};

}  // namespace ws
