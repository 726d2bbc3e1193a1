/*
 * Builds a playable board painting step from nothing but a level file: camera rig, table, board,
 * canvas and the spray step for woodlaser or woodcarve. The level is chosen first, then the
 * scenery is made under one root, and the pieces the step needs are handed over in a
 * BoardPaintParts. The face material made in Board() is the link between scenery and step, as both
 * hold the same one. The handler on the root is started last, once everything it refers to exists.
 */
#include "content/BoardPaintPlayScene.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "board/LevelProperty.h"
#include "content/BoardPaintBuilder.h"
#include "content/BoardPaintPlayLevel.h"
#include "content/GameAssets.h"
#include "content/LatheDressing.h"
#include "content/MeshKit.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "level/CameraPivot.h"
#include "level/CameraSizeController.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {

namespace {

constexpr float kBoardTop = 3.25f;
constexpr float kBoardThickness = 1.2f;
// The board is centred on the origin in x and z, reaching this far each way.
constexpr float kHalf = LevelProperty::kBoardSide / 2;
// The camera leans over the board this much besides the rig's own pitch.
constexpr float kCameraTilt = 48;
constexpr float kCameraDistance = 74;

// Tries the configured level, then the shipped ones in name order, and returns the first that
// loads. Null means that none did.
std::shared_ptr<LevelProperty> FirstLevel(const BoardPaintPlayConfig& config) {
  if (!config.levelPath.empty()) {
    if (auto level = LevelProperty::Load(config.levelPath)) return level;
    log::warn("the level {} cannot be used; a shipped one is painted instead", config.levelPath);
  }
  const std::filesystem::path dir =
      std::filesystem::path(config.assetsDir) / "levels" / (config.woodlaser ? "woodlaser" : "woodcarve");
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the function ends in null.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the same level come first on each run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    if (auto level = LevelProperty::Load(f)) return level;
  return nullptr;
}

// Takes shared pointers, so a caller can keep a material and go on changing what is drawn, as
// Board() does with the face.
void AddMesh(Scene& scene, Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material, Vector3 at = Vector3(0)) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().localPosition = at;
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
}

// The cut board: its edge in plain wood, its face a square the paint covers.
std::shared_ptr<Material> Board(Scene& scene, Transform& root, GameAssets& assets) {
  auto wood = assets.skins().BoardTexture("maple");
  auto edge = std::make_shared<Material>("Woodshop/Lit");
  edge->SetMainTexture(wood.get());
  edge->SetColor(Color(0.86f, 0.8f, 0.72f, 1));
  auto body = std::make_shared<Mesh>();
  MeshKit kit(*body);
  // The body runs from 3.25 - 1.2 = 2.05 up to 3.24, stopping 0.01 short of the face so that the
  // two surfaces do not flicker through each other.
  kit.Box({-kHalf, kBoardTop - kBoardThickness, -kHalf}, {kHalf, kBoardTop - 0.01f, kHalf}, 10);
  kit.Finish();
  AddMesh(scene, root, "BoardEdge", body, edge);

  auto face = std::make_shared<Mesh>();
  // The corners are ordered so that both triangles face up, matching the normals. The picture's u
  // follows x and its v follows z, so the corner at (-kHalf, -kHalf) shows (0, 0) and the whole
  // picture covers the board once.
  face->vertices = {{-kHalf, kBoardTop, -kHalf}, {-kHalf, kBoardTop, kHalf}, {kHalf, kBoardTop, kHalf},
                    {kHalf, kBoardTop, -kHalf}};
  face->normals.assign(4, Vector3(0, 1, 0));
  face->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  face->triangles = {0, 1, 2, 0, 2, 3};
  face->RecalculateBounds();
  face->MarkChanged();
  auto surface = std::make_shared<Material>("Woodshop/BoardSurface");
  surface->SetMainTexture(wood.get());
  AddMesh(scene, root, "BoardFace", face, surface);
  // The caller passes this on to the paint step, which must work on the very material the face is
  // drawn with, not on a copy.
  return surface;
}

}  // namespace

BoardPaintPlayLevel* BoardPaintPlayScene::Build(Scene& scene, const BoardPaintPlayConfig& config) {
  // Loaded before any object is created, so a failure returns null and leaves the scene as it was.
  std::shared_ptr<LevelProperty> level = FirstLevel(config);
  if (!level) {
    log::error("the board paint step cannot open: no level can be read");
    return nullptr;
  }
  GameAssets& assets = GameAssets::Instance();
  // An event system that is already current is reused, and one made here sits outside the level's
  // root.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& root = scene.CreateObject("BoardPaintLevel");
  Transform& r = root.transform();

  // The rig: yaw, then pitch round the board's middle, the camera leaning in.
  SceneObject& rig = scene.CreateObject("CameraPivot", &r);
  auto& pivot = rig.AddComponent<CameraPivot>();
  SceneObject& yaw = scene.CreateObject("PivotYaw", &rig.transform());
  SceneObject& pitch = scene.CreateObject("PivotPitch", &yaw.transform());
  pivot.pivotYaw = &yaw;
  pivot.pivotPitch = &pitch;
  // The pivot stands at the middle of the board's top, so yaw and pitch swing the camera round
  // that point.
  rig.transform().localPosition = {0, kBoardTop, 0};
  SceneObject& cameraObject = scene.CreateObject("MainCamera", &pitch.transform());
  const Quaternion lean = glm::angleAxis(kCameraTilt * kDeg2Rad, Vector3(1, 0, 0));
  cameraObject.transform().localRotation = lean;
  // The offset is turned by the same lean as the camera, which keeps the pivot straight ahead on
  // its own z axis. At 48 degrees and 74 units the camera sits about 55 up and 49.5 back from the
  // pivot, before yaw and pitch are applied.
  cameraObject.transform().localPosition = lean * Vector3(0, 0, -kCameraDistance);
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = ColorFromHex("#F2C9A0");
  auto& fit = cameraObject.AddComponent<CameraSizeController>();
  fit.camera = &camera;
  fit.Fit();
  pivot.SetAngles(30, 25);

  auto table = assets.skins().TableTexture("table_1");
  AddMesh(scene, r, "Table", LatheDressing::TableTopMesh({140, 110}, 0.8f, {4, 3}),
          LatheDressing::TableTopMaterial(table.get()), {0, kBoardTop - kBoardThickness, 10});
  std::shared_ptr<Material> surface = Board(scene, r, assets);

  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasBoard", 10);
  canvas.transform().SetParent(&r, false);
  // Relies on MakeCanvas having given the canvas a child of exactly this name.
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& ui = UiKit::MakeRect(scene, safe, "BoardPaintUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();

  const BoardPaintParts parts{.scene = scene,
                              .levelRoot = r,
                              .ui = ui.transform(),
                              .camera = &camera,
                              .cameraPivot = &pivot,
                              .woodSurfaceMaterial = surface,
                              .level = level};
  // The two builders return different step types, so both sides are cast to the shared base to let
  // the conditional have one type.
  BoardPaintStepBase* step = config.woodlaser
                                 ? static_cast<BoardPaintStepBase*>(&BoardPaintBuilder::AddWoodLaserSpray(parts))
                                 : static_cast<BoardPaintStepBase*>(&BoardPaintBuilder::AddWoodCarveSpray(parts));
  auto& handler = root.AddComponent<BoardPaintPlayLevel>();
  // The canvas, step and level are all set before Initiate(), and StartLevel() comes after it.
  handler.canvases.push_back(&canvas);
  handler.step = step;
  handler.level = level;
  handler.Initiate();
  handler.StartLevel();
  return &handler;
}

}  // namespace ws
