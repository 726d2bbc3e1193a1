/*
 * Raises the set that lathe scenes share and hands back plain pointers into it. Build first picks
 * the log and table ids, then puts the rig, backdrop, table and machine under one root, gives them
 * default materials, and lets the skin component lay the catalogue's skins over them. The screen
 * comes last, on a canvas moved under the same root. Several pieces are found again by name
 * (Backdrop, Table, SafeArea), so those names and the order of making must stay in step.
 */
#include "content/finishing/WorkshopStage.h"

#include "content/art/ChipParticleRenderer.h"
#include "content/art/GameAssets.h"
#include "content/art/LatheDressing.h"
#include "economy/UiKit.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenUI.h"
#include "level/CameraSizeController.h"
#include "progress/UserData.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

namespace {

// The position is local to `parent`. Mesh and material come in by value and are moved into the
// components, so the caller keeps no share unless it holds its own.
void AddMesh(Scene& scene, Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material, Vector3 position = Vector3(0)) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().localPosition = position;
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
}

// The backdrop far behind, the table under the machine, the machine itself.
void Dress(Scene& scene, Transform& root, GameAssets& assets, const std::string& tableId, Camera& camera) {
  // A unit 9:16 card far behind the lathe; the camera's fit scales it to cover the view.
  AddMesh(scene, &root, "Backdrop", LatheDressing::BackdropMesh({.size = {1, 1}}), LatheDressing::BackdropMaterial(),
          {0, -2, 30});
  // The card is handed over before Fit runs, so this fit already scales it; the other way round it
  // would stay one unit wide until some later fit.
  if (auto* fit = camera.GetComponent<CameraSizeController>()) {
    if (Transform* backdrop = root.Find("Backdrop")) fit->bgTransform = &backdrop->sceneObject();
    fit->Fit();
  }
  auto table = assets.skins().TableTexture(tableId);
  AddMesh(scene, &root, "Table", LatheDressing::TableTopMesh(), LatheDressing::TableTopMaterial(table.get()),
          {0, -4.6f, 5.2f});  // wholly behind the chisel's plane z = 0
  // Without this template the stage still stands, only with no machine in it.
  if (const Template* lathe = assets.FindTemplate("lathe_0")) (*lathe)(scene, &root);
}

}  // namespace

WorkshopStage WorkshopStage::Build(Scene& scene, GameAssets& assets, const std::string& rootName,
                                   const std::string& uiName) {
  WorkshopStage stage;
  // Made only when there is none yet, and outside the root, so taking the stage down does not take
  // the input with it.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  const UserData* record = UserData::current.get();
  // No record and a record with an empty id both end at the first log and the first table.
  stage.logId = record && !record->currentLogId.empty() ? record->currentLogId : "log_pine";
  stage.tableId = record && !record->currentTableId.empty() ? record->currentTableId : "table_1";

  SceneObject& root = scene.CreateObject(rootName);
  stage.root = &root;
  stage.rig = LatheRig::Build(scene, {}, &root.transform());
  Dress(scene, root.transform(), assets, stage.tableId, *stage.rig.camera);
  // A log without a material of its own keeps the one the rig gave the piece.
  if (auto logMaterial = assets.FindMaterial(stage.logId + "_main"))
    stage.rig.wood->GetComponent<MeshRenderer>()->SetMaterial(logMaterial);
  SceneObject& chips = scene.CreateObject("ChipFlakes", &root.transform());
  auto& flakes = chips.AddComponent<ChipParticleRenderer>();
  flakes.particles = stage.rig.particles;
  if (auto wood = assets.skins().LogColor(stage.logId)) flakes.color = *wood;

  auto& customization = root.AddComponent<WoodturningSkinCustomization>();
  customization.cutStep = stage.rig.cutStep;
  customization.woodRenderer = stage.rig.wood->GetComponent<MeshRenderer>();
  customization.peelVfxs.push_back(Handle<Renderer>(chips.GetComponent<MeshRenderer>()));
  // Looked up on the object Dress made, so this has to stay after Dress and before UpdateTable.
  if (Transform* table = root.transform().Find("Table"))
    if (auto* r = table->sceneObject().GetComponent<MeshRenderer>()) customization.tableMaterial = r->material();
  // The catalogue's skins over the defaults above (a missing item keeps them).
  customization.UpdateLog(stage.logId);
  customization.UpdateTable(stage.tableId);
  stage.customization = &customization;

  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasTurning", 10);
  // The level's screens go with the level.
  canvas.transform().SetParent(&root.transform(), false);
  stage.canvas = &canvas;
  // Relies on MakeCanvas giving the canvas a direct or findable child of this very name.
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& ui = UiKit::MakeRect(scene, safe, uiName, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();
  ui.AddComponent<ScreenView>();
  stage.ui = &ui;
  return stage;
}

}  // namespace ws
