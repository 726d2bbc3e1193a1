#include "content/TurningPlayScene.h"

#include "content/TurningPlayLevel.h"
#include "content/UiKit.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {
namespace {

// The chisels live for the whole run: chisel objects keep pointers to their definitions.
const ChiselLibrary& Chisels(const std::string& assetsDir) {
  static const ChiselLibrary library = ChiselLibrary::Load(assetsDir + "/chisels.json");
  return library;
}

}  // namespace

TurningPlayLevel* TurningPlayScene::Build(Scene& scene, const TurningPlayConfig& config) {
  const ChiselLibrary& chisels = Chisels(config.assetsDir);
  PatternCollection targets;
  if (!config.targetPath.empty()) {
    if (auto t = TargetLibrary::LoadTarget(config.targetPath)) targets.patternContructors.push_back(t);
  } else {
    targets = TargetLibrary::LoadCollection(config.assetsDir, "common");
  }
  if (chisels.GetCount() == 0 || targets.GetCount() == 0) {
    log::error("The lathe cannot open: {} chisels, {} targets", chisels.GetCount(), targets.GetCount());
    return nullptr;
  }
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();

  SceneObject& root = scene.CreateObject("WoodturningLevel");
  const LatheRig rig = LatheRig::Build(scene, {}, &root.transform());

  auto logMaterial = std::make_shared<Material>("Woodshop/Lit");
  logMaterial->name = "log_pine";
  logMaterial->SetColor(ColorFromHex("#E8C48F"));
  rig.wood->GetComponent<MeshRenderer>()->SetMaterial(logMaterial);

  // The cut step's screen: reset on the left, the piece's name, done on the right.
  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasTurning", 10);
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& ui = UiKit::MakeRect(scene, safe, "WoodturningCutUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();
  Button& reset = UiKit::MakeButton(scene, ui.transform(), "buttonReset", "RESET", UiKit::kTeal, {0, 1},
                                    {48, -48}, {300, 150});
  Button& done = UiKit::MakeButton(scene, ui.transform(), "buttonDone", "DONE", UiKit::kTomato, {1, 1},
                                   {-48, -48}, {300, 150});
  SceneObject& title = UiKit::MakeRect(scene, ui.transform(), "textTitle", {0.5f, 1}, {0, -60}, {560, 120});
  Text& titleText = UiKit::MakeLabel(scene, title.transform(), "Label", "", 84, UiKit::kInk);

  auto& level = root.AddComponent<TurningPlayLevel>();
  level.cutStep = rig.cutStep;
  level.wood = rig.wood;
  level.chisels = &chisels;
  level.targets = std::move(targets);
  level.textTitle = &titleText;
  rig.cutStep->objectUI = &ui;

  Handle<TurningPlayLevel> handle = &level;
  reset.onClick.Add([handle] {
    if (handle) handle->Reset();
  });
  done.onClick.Add([handle] {
    if (handle) handle->Done();
  });

  level.Initiate();
  level.StartLevel();
  return &level;
}

}  // namespace ws
