#pragma once
// The workshop both board modes stand in: the workbench, the board lying on
// it (a detachable DestructibleTerrain of 10 x 10 blocks of 3 units, its face,
// walls and edge colliders, and the piece template that makes its cut-off
// pieces), the router's cutter, the camera rig (CameraPivot: yaw, pitch, the
// camera fitted to the window) and a canvas for the steps' screens. A level's
// objects go under `root`; the key and fill lights are the renderer's own.
#include <memory>
#include <string>

#include "engine/Handle.h"
#include "engine/Scene.h"

namespace ws {

class Camera;
class CameraPivot;
class Canvas;
class DestructibleTerrain;
class GameAssets;
class Material;
class TerrainCutter;

struct BoardStage {
  static constexpr float kBlockSize = 3;
  static constexpr int kResolution = 10;
  static constexpr float kBoardDepth = 1;
  // Where the rig's parent stands: at the rig's working position its pivot is
  // the board's face, a little in front of its middle, between the board and
  // the controls on the bench before it.
  static constexpr Vector3 kCameraMount{0, 9, 0.5f};

  SceneObject* root = nullptr;
  Handle<DestructibleTerrain> wood;
  Handle<TerrainCutter> cutter;
  Handle<CameraPivot> cameraPivot;
  Handle<Camera> camera;
  // The board's face and its walls (its pieces share them), for a mode's skin.
  std::shared_ptr<Material> surfaceMaterial;
  std::shared_ptr<Material> edgeMaterial;
  Canvas* canvas = nullptr;
  // The canvas's safe area, where the steps' screens go.
  Transform* safeArea = nullptr;

  // Builds it all under an object named `rootName` (the table wears the
  // record's table skin); the board is not initialised (its step's contact does that).
  static BoardStage Build(Scene& scene, GameAssets& assets, const std::string& rootName);
};

}  // namespace ws
