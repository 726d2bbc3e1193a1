#pragma once
// The woodlaser paint step: for every stencil layer of the level the paper is
// laid, the can comes in and the player sprays a colour of their choice; the
// spray lands on the board only where the stencil is open. After the finish
// button (and its advert) the can leaves and the paper peels off, by itself
// for every layer but the last, which the player peels. Shadows and
// decorations go on later, once, during the show (ApplyShadowAndDecor).
#include <memory>
#include <vector>

#include "board/BoardPaintStepBase.h"
#include "engine/Handle.h"
#include "engine/Mesh.h"

namespace ws {

class Material;
class SprayPainterController;
class WoodLaserSprayUIView;

class WoodLaserSprayStep : public BoardPaintStepBase {
 public:
  static constexpr float kShadowStep = 0.18f;
  // Board units of a stamp's jitter either way, and its scale in clip space.
  static constexpr float kJitter = 0.5f;
  static constexpr float kStampScale = 0.2f;
  // How far back along its aim the can stands from where it sprays.
  static constexpr float kPainterBack = 12;

  Handle<WoodLaserSprayUIView> sprayView;
  Handle<SprayPainterController> painterController;
  // Hidden while the step runs.
  std::vector<Handle<SceneObject>> hiddenBackgroundObjects;
  // The committed paint with this layer's spray laid over it where the mask is open.
  std::shared_ptr<Material> woodPaintMaterial_Color;
  Handle<SceneObject> painterStartPoint;
  Handle<SceneObject> painterHidePoint;
  Mesh brushMesh;
  bool sprayStepDone = false;
  Vector3 sprayPositionOffset{0, 0, 4};
  // The can's aim, taken at Initialize.
  Vector3 painterDirection{0, -1, 0};
  bool isSpraying = false;
  bool isSprayingReady = false;
  bool isPainterActive = false;
  bool sprayFirstTouchValid = true;
  Vector3 painterTargetPosition{0};
  float painterSwingTimer = 0;
  bool isPainterShowFinished = false;
  bool isPainterHideFinished = false;
  // The texels of the paper the last stamp changed.
  RectInt lastStampRect;

  void Initialize() override;
  void StartLevel() override;
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // The reset button: this layer's spray goes, committed layers stay.
  void ResetState();
  // The level's shadows, one over the other, and its decorations, onto the board's paint.
  void ApplyShadowAndDecor();
  // One stamp aimed at scene point `p` on the paper plane, with its jitter
  // (board units) and turn (degrees), then the layer onto the board.
  void Stamp(Vector3 p, Vector2 jitter, float degrees);
  // The stamp's placement in clip space for scene point `p` (before jitter).
  static Matrix4x4 StampMatrix(Vector3 p, Vector2 jitter, float degrees);

  void OnDestroy() override;

 private:
  Routine Play();
  void UpdateSpray();
  void StopSpray(bool showButtons);
  void ShowPainter();
  void HidePainter();
  void SetPainterActive(bool on);
};

}  // namespace ws
