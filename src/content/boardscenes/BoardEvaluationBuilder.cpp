/*
 * Builds what a board's evaluation step works with and wires it into the step. Both Add calls go
 * through the one Build template, so the two modes get the same objects and differ in the step
 * type; the carve variant also takes the confetti from the screen parts. ScreenCanvas goes the
 * other way, from a finished step back to the root canvas of its screen.
 */
#include "content/boardscenes/BoardEvaluationBuilder.h"

#include <memory>

#include "board/DestructibleTerrain.h"
#include "content/meta/ConfettiBurst.h"
#include "content/art/LatheDressing.h"
#include "content/meta/LevelCompleteScreen.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "level/CameraPivot.h"
#include "level/SetRendererOrder.h"
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodlaser/WoodLaserEvaluteStep.h"

namespace ws {
namespace {

// Null for an empty filter as well as for an object with no MeshRenderer, so callers test the
// result before using it.
MeshRenderer* RendererOf(const Handle<MeshFilter>& filter) {
  return filter ? filter->sceneObject().GetComponent<MeshRenderer>() : nullptr;
}

// Works for a step type that has the fields assigned below. `screen` is an out parameter: it is
// overwritten with the built screen's parts, so the caller can pick out what only its own step
// needs.
template <class Step>
Step& Build(Scene& scene, const BoardEvaluationSetup& setup, LevelCompleteParts& screen) {
  Transform& root = setup.root.transform();
  auto& step = scene.CreateObject("BoardEvaluateStep", &root).AddComponent<Step>();
  step.wood = &setup.wood;
  step.cameraPivot = &setup.cameraPivot;
  step.camera = &setup.camera;

  SceneObject& pivot = scene.CreateObject("BoardPivot", &root);
  // The pivot starts inactive, as the backdrop below does; the step holds references to both.
  pivot.SetActive(false);
  step.target = &pivot;

  // The face from behind: the face's own material on the inverted mesh. The
  // renderer culls no faces, so it stands at the board's back, where it closes
  // the hollow board and hides behind the face from the front.
  auto& order = scene.CreateObject("ShownRenderers", &root).AddComponent<SetRendererOrder>();
  MeshRenderer* face = RendererOf(setup.wood.faceMeshFilter);
  for (MeshRenderer* r : {face, RendererOf(setup.wood.edgeMeshFilter)})
    if (r) order.renderers.push_back(r);
  // The back hangs under the face's own transform, so it follows the face wherever the board goes,
  // and wood.depth is an offset in the face's local space. Its mesh filter is left without a mesh
  // here and handed to the step.
  if (setup.wood.faceMeshFilter) {
    SceneObject& back = scene.CreateObject("InvertedFace", &setup.wood.faceMeshFilter->transform());
    back.transform().localPosition = {0, 0, setup.wood.depth};
    step.invertedFaceMeshFilter = &back.AddComponent<MeshFilter>();
    auto& renderer = back.AddComponent<MeshRenderer>();
    if (face) renderer.materials = face->materials;
    order.renderers.push_back(&renderer);
  }
  step.setRendererOrder = &order;

  SceneObject& backdrop = scene.CreateObject("EvaluateBackdrop", &root);
  backdrop.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {1, 1}});
  auto material = std::make_shared<Material>("Woodshop/UnlitTransparent");
  material->name = "EvaluateBackdrop";
  auto& backdropRenderer = backdrop.AddComponent<MeshRenderer>();
  backdropRenderer.SetMaterial(material);
  backdrop.SetActive(false);
  step.background = &backdropRenderer;

  screen = LevelCompleteScreen::Build(scene, setup.camera);
  // The view can be null. When it has a canvas, the root of that canvas is moved under the level
  // root, with `false` keeping its local placement instead of its world one.
  step.levelCompleteView = screen.view;
  // The screen goes with the level.
  if (screen.view)
    if (Canvas* c = RectTransform::Of(screen.view->sceneObject()).canvas())
      c->rootCanvas()->transform().SetParent(&root, false);
  return step;
}

}  // namespace

WoodCarveEvaluateStep& BoardEvaluationBuilder::AddWoodCarve(Scene& scene, const BoardEvaluationSetup& setup) {
  LevelCompleteParts screen;
  // Build must run first, since it fills the parts the confetti is read from.
  auto& step = Build<WoodCarveEvaluateStep>(scene, setup, screen);
  step.confettiVfx = screen.confetti;
  return step;
}

WoodLaserEvaluteStep& BoardEvaluationBuilder::AddWoodLaser(Scene& scene, const BoardEvaluationSetup& setup) {
  LevelCompleteParts screen;
  return Build<WoodLaserEvaluteStep>(scene, setup, screen);
}

// Climbs from the view to its outermost canvas; a view that sits under no canvas gives nullptr
// too.
Canvas* BoardEvaluationBuilder::ScreenCanvas(const BoardEvaluateStep& step) {
  if (!step.levelCompleteView) return nullptr;
  Canvas* c = RectTransform::Of(step.levelCompleteView->sceneObject()).canvas();
  return c ? c->rootCanvas() : nullptr;
}

}  // namespace ws
