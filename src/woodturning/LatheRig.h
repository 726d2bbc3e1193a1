#pragma once
// The lathe's working parts, built into a scene: camera, log, cut step,
// chip particles, cutting sound, target outline collider and silhouette.
// The headless sandbox and the playable scene both start from it.
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace ws {

class AudioSource;
class Camera;
class ChipParticles;
class EdgeCollider2D;
class WoodShapeController;
class WoodturningCutStep;

struct LatheRigOptions {
  // Looks along +z at the lathe plane z = 0 (see docs/LATHE.md).
  Vector3 cameraPosition{0, -2.0f, -20.0f};
  float logWidth = 7.5f;
  float logHeight = 1.8f;
};

struct LatheRig {
  Handle<Camera> camera;
  Handle<WoodShapeController> wood;
  Handle<EdgeCollider2D> woodCollider;
  Handle<EdgeCollider2D> patternCollider;
  Handle<WoodturningCutStep> cutStep;
  Handle<ChipParticles> particles;
  Handle<AudioSource> audio;

  // Builds the parts under `parent` (or at the root); the level that plays
  // the cut step initialises it.
  static LatheRig Build(Scene& scene, const LatheRigOptions& options, Transform* parent = nullptr);
};

}  // namespace ws
