#include "content/boardscenes/BoardStage.h"

#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "content/boardscenes/BoardCameraFit.h"
#include "content/art/GameAssets.h"
#include "content/art/LatheDressing.h"
#include "economy/CashInfoView.h"
#include "economy/Palette.h"
#include "economy/UiKit.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "level/CameraPivot.h"
#include "level/CameraSizeController.h"
#include "progress/UserData.h"

namespace ws {

namespace {

std::shared_ptr<Material> Lit(const char* name, Color color, Texture* texture = nullptr) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  m->SetColor(color);
  if (texture) m->SetMainTexture(texture);
  return m;
}

// A face and a wall holder under `parent`, drawn with the board's materials.
void AddMeshHolders(Scene& scene, SceneObject& parent, const std::shared_ptr<Material>& face,
                    const std::shared_ptr<Material>& walls, Handle<MeshFilter>& faceFilter,
                    Handle<MeshFilter>& wallFilter) {
  SceneObject& f = scene.CreateObject("Face", &parent.transform());
  faceFilter = &f.AddComponent<MeshFilter>();
  f.AddComponent<MeshRenderer>().SetMaterial(face);
  SceneObject& w = scene.CreateObject("Walls", &parent.transform());
  wallFilter = &w.AddComponent<MeshFilter>();
  w.AddComponent<MeshRenderer>().SetMaterial(walls);
}

}  // namespace

BoardStage BoardStage::Build(Scene& scene, GameAssets& assets, const std::string& rootName) {
  BoardStage stage;
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& root = scene.CreateObject(rootName);
  stage.root = &root;

  // The workbench, its top just under the board.
  const UserData* record = UserData::current.get();
  const std::string tableId = record && !record->currentTableId.empty() ? record->currentTableId : "table_1";
  auto tableTexture = assets.skins().TableTexture(tableId);
  SceneObject& table = scene.CreateObject("Table", &root.transform());
  table.transform().localPosition = {0, 3.25f - kBoardDepth, 0};
  // Wide and deep enough to fill the view in any window shape, also while a
  // screen turns the view aside or widens it; the planks keep their size.
  constexpr Vector2 kTableSize{260, 220};
  table.AddComponent<MeshFilter>().mesh =
      LatheDressing::TableTopMesh(kTableSize, 2, kTableSize * Vector2(4.0f / 110, 5.9f / 160));
  table.AddComponent<MeshRenderer>().SetMaterial(LatheDressing::TableTopMaterial(tableTexture.get()));

  // The board: pine until a mode's skin dresses it; its walls a shade darker, so a cut reads.
  auto pine = assets.skins().BoardTexture("pine");
  stage.surfaceMaterial = Lit("BoardSurface", Color(1), pine.get());
  // Plain wood until a paint step turns its paint on.
  stage.surfaceMaterial->shaderName = "Woodshop/BoardSurface";
  stage.edgeMaterial = Lit("BoardEdge", Color(0.78f, 0.74f, 0.7f, 1), pine.get());
  SceneObject& board = scene.CreateObject("WoodBoard", &root.transform());
  auto& terrain = board.AddComponent<DestructibleTerrain>();
  terrain.blockSize = kBlockSize;
  terrain.resolutionX = terrain.resolutionY = kResolution;
  terrain.depth = kBoardDepth;
  terrain.simplifyEpsilonPercent = 1;
  terrain.detachable = true;
  AddMeshHolders(scene, board, stage.surfaceMaterial, stage.edgeMaterial, terrain.faceMeshFilter,
                 terrain.edgeMeshFilter);
  SceneObject& colliders = scene.CreateObject("WoodColliders", &root.transform());
  terrain.colliderObject = &colliders;
  Handle<DestructibleTerrain> wood(&terrain);
  const std::shared_ptr<Material> face = stage.surfaceMaterial, walls = stage.edgeMaterial;
  // A piece lies exactly where its material was: placed as the board is, beside it.
  terrain.pieceTemplate = [wood, face, walls](Scene& s, Transform* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("WoodPiece", parent);
    auto& piece = o.AddComponent<WoodBoardDetachedPiece>();
    if (wood) {
      piece.blockSize = wood->blockSize;
      piece.resolutionX = wood->resolutionX;
      piece.resolutionY = wood->resolutionY;
      piece.simplifyEpsilonPercent = wood->simplifyEpsilonPercent;
      piece.depth = wood->depth;
    }
    AddMeshHolders(s, o, face, walls, piece.faceMeshFilter, piece.edgeMeshFilter);
    return o;
  };
  stage.wood = wood;

  SceneObject& cutterObject = scene.CreateObject("Cutter", &root.transform());
  auto& cutter = cutterObject.AddComponent<TerrainCutter>();
  cutter.terrain = &terrain;
  cutter.radius = cutter.diameter * 0.5f;
  stage.cutter = &cutter;

  // The camera rig: its parent puts the pivot in the board's middle at the
  // rig's working position; the camera looks down at it from the fitted distance.
  SceneObject& mount = scene.CreateObject("CameraMount", &root.transform());
  mount.transform().localPosition = kCameraMount;
  SceneObject& rig = scene.CreateObject("CameraPivot", &mount.transform());
  auto& pivot = rig.AddComponent<CameraPivot>();
  SceneObject& yaw = scene.CreateObject("PivotYaw", &rig.transform());
  SceneObject& pitch = scene.CreateObject("PivotPitch", &yaw.transform());
  pivot.pivotYaw = &yaw;
  pivot.pivotPitch = &pitch;
  stage.cameraPivot = &pivot;
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &pitch.transform());
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = Palette::kCream;
  auto& size = cameraObject.AddComponent<CameraSizeController>();
  size.camera = &camera;
  size.Fit();
  auto& fit = cameraObject.AddComponent<BoardCameraFit>();
  fit.camera = &camera;
  fit.Fit();
  stage.fit = &fit;
  stage.camera = &camera;

  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasBoard", 10);
  // Finger-sized controls in a landscape window too, as on the menu.
  canvas.landscapeHeight = Canvas::kFingerLandscapeHeight;
  // The level's screens go with the level.
  canvas.transform().SetParent(&root.transform(), false);
  stage.canvas = &canvas;
  stage.safeArea = canvas.transform().Find("SafeArea");
  // Between the steps' reset and done, for the whole level: the reward's coins fly into it.
  CashInfoView& counter = UiKit::MakeCoinCounter(scene, *stage.safeArea, Sprite::Create(assets.skins().Icon(IconKind::Coin)),
                                                 {0.5f, 1}, {0, -UiKit::kCoinCounterInset});
  stage.coinCounter = &RectTransform::Of(counter.sceneObject());
  return stage;
}

}  // namespace ws
