/*
 * Creates the lathe's scene objects and wires them to each other, returning handles to the main
 * ones. The log's shape controller is the hub: it writes to the separate log collider, and both
 * the projection and the cut step refer to it. Parts are created before whatever points at them,
 * which is why the cut step comes last. Objects go under `parent`, and the pattern outline and
 * projection start inactive.
 */
#include "woodturning/LatheRig.h"

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Physics2D.h"
#include "level/CameraSizeController.h"
#include "level/ChipParticles.h"
#include "woodturning/Chisel.h"
#include "woodturning/PeelParticleCollision.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/TurningMeshProjectionBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

LatheRig LatheRig::Build(Scene& scene, const LatheRigOptions& options, Transform* parent) {
  LatheRig rig;
  SceneObject& cameraObject = scene.CreateObject("Main Camera", parent);
  cameraObject.tag = "MainCamera";
  cameraObject.transform().localPosition = options.cameraPosition;
  rig.camera = &cameraObject.AddComponent<Camera>();
  auto& fit = cameraObject.AddComponent<CameraSizeController>();
  // The camera is assigned before Fit is called, so that there is one to fit.
  fit.camera = rig.camera;
  fit.Fit();

  // The log spins, so its 2D collider lives on an object of its own.
  SceneObject& log = scene.CreateObject("Log", parent);
  log.AddComponent<MeshFilter>();
  log.AddComponent<MeshRenderer>();
  auto& shape = log.AddComponent<WoodShapeController>();
  shape.width = options.logWidth;
  shape.height = options.logHeight;
  log.AddComponent<TurningMeshBuilder>();
  rig.wood = &shape;
  SceneObject& logCollider = scene.CreateObject("LogCollider", parent);
  // The tags come from Chisel's own constants, so the rig and the chisel cannot disagree about
  // their spelling.
  logCollider.tag = Chisel::kWoodTag;
  rig.woodCollider = &logCollider.AddComponent<EdgeCollider2D>();
  // Met only from outside (the sponge; the chisels test overlaps): half the shapes each cut.
  rig.woodCollider->oneSided = true;
  // No shape for a point within a hair of its neighbours' line: fewer to rebuild after a cut.
  rig.woodCollider->shapeTolerance = 0.0003f;
  // The controller and the rig share this one collider; an edge written through either is seen by
  // both.
  shape.edgeCollider2D = rig.woodCollider;

  SceneObject& outline = scene.CreateObject("PatternCollider", parent);
  outline.tag = Chisel::kPatternTag;
  rig.patternCollider = &outline.AddComponent<EdgeCollider2D>();
  outline.SetActive(false);

  SceneObject& projection = scene.CreateObject("Projection", parent);
  projection.AddComponent<MeshFilter>();
  projection.AddComponent<MeshRenderer>();
  projection.AddComponent<TurningMeshProjectionBuilder>().controller = rig.wood;
  projection.SetActive(false);

  SceneObject& sound = scene.CreateObject("TurningSound", parent);
  rig.audio = &sound.AddComponent<AudioSource>();
  rig.audio->loop = true;
  rig.audio->volume = 0.75f;
  // Routed through the effect group, so the sound follows that group's settings along with its own
  // volume.
  rig.audio->outputAudioMixerGroup = AudioSystem::Instance().effectGroup();

  SceneObject& chips = scene.CreateObject("PeelParticles", parent);
  rig.particles = &chips.AddComponent<ChipParticles>();
  SceneObject& floor = scene.CreateObject("PeelFloor", parent);
  // The floor handles only the systems listed here, so another chip emitter would have to be added
  // as well.
  floor.AddComponent<PeelParticleCollision>().particleSystems.push_back(rig.particles);

  SceneObject& stepObject = scene.CreateObject("WoodturningCutStep", parent);
  auto& step = stepObject.AddComponent<WoodturningCutStep>();
  step.mainCamera = rig.camera;
  step.woodShapeController = rig.wood;
  step.particlePeel = rig.particles;
  step.turningAudioSource = rig.audio;
  step.projectionBuilder = projection.GetComponent<TurningMeshProjectionBuilder>();
  // The inactive outline object's collider is handed over directly, so the step needs no search by
  // tag to reach it.
  step.patternCollider = rig.patternCollider;
  rig.cutStep = &step;
  return rig;
}

}  // namespace ws
