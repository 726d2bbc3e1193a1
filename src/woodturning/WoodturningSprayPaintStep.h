#pragma once
// The spray step of a woodturning level: the cut piece stands up in front of
// the camera and spins; the player colours it with a spray can that flies to
// wherever the finger points and casts a cone of paint, or with the finger as
// a soft brush. The paint goes into the level's paint texture; the step's end
// snapshots it for the pattern and decal steps.
#include <memory>
#include <span>
#include <vector>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Tween.h"
#include "geometry/Plane.h"
#include "level/PaintStepBase.h"

namespace ws {

class AudioSource;
class ButtonSpraySwitch;
class ColorPainter;
class Image;
class Material;
class MeshCollider;
class Painter;
class RenderTexture;
class WoodShapeController;

class WoodturningSprayPaintStep : public PaintStepBase {
 public:
  // Segments round the aiming mesh's rings.
  static constexpr int meshRaycastCircumferenceSegmentCount = 18;

  // The brush material (pass 0 projector, pass 1 screen brush).
  std::shared_ptr<Material> uvSpaceMaterial;
  // The piece's lathe mesh, updated in place as the profile changes.
  std::shared_ptr<Mesh> mesh;
  Handle<WoodShapeController> woodShapeController;
  // The piece's transform; valid while the piece lives (set by Initialize).
  Transform* woodTransform = nullptr;
  // Where the piece stands while painted, and its scale there (below 1 where
  // the window leaves it less room).
  Vector3 targetPosition{0, -1, -6};
  float targetScale = 1;
  // Spin while painting, degrees per second.
  float rotateSpeed = 80;
  // The step's screen.
  Handle<SceneObject> objectUI;
  // The finger mode's hiss.
  Handle<AudioSource> audioSourceSpray;
  Handle<Camera> cameraGame;
  // The spin axis: the piece's right, taken as it turns upright.
  Vector3 subjectRight{1, 0, 0};
  Handle<ButtonSpraySwitch> buttonSwitch;
  Handle<Painter> fingerPainter;
  Handle<ColorPainter> sprayPainter;
  // The aiming surface.
  Handle<MeshCollider> meshColliderRaycast;
  // The can's rest poses (world frame, like the can's).
  Handle<SceneObject> painterStartPointLeft;
  Handle<SceneObject> painterStartPointRight;
  // The aiming marker of the screen.
  Handle<Image> sprayTargetImage;
  // The can's transform (set by Initialize from sprayPainter).
  Transform* sprayPainterTransform = nullptr;
  // The middle of the shown piece on its axis.
  Vector3 centerPoint{0};
  // The pose the can is moving towards.
  Vector3 painterTargetPosition{0};
  Quaternion painterTargetRotation{1, 0, 0, 0};
  // Screen offset of the aiming ray, pixels.
  Vector2 targetOffset{0, 0};
  Vector2 screenSize{0, 0};
  bool canvasSizeCalculated = false;
  // The marker's colour after a touch ends.
  Color sprayTargetImageColorDisabled{1, 1, 1, 0.35f};
  bool isUsingFinger = false;
  // The current touch is spraying.
  bool isSpraying = false;
  // Behind the piece: the world plane z = -1 facing the camera.
  Plane secondRaycastPlane{{0, 0, -1}, -1};
  // Seconds until the idle can swings.
  float painterSwingTimer = 0;
  // Finger mode's seconds until the next haptic tick.
  float vibrationResetTime = -1;
  std::vector<float> sinValues;
  std::vector<float> cosValues;

  void Initialize() override;
  void Release() override {}
  void StartLevel() override { isCompleted = false; }
  void ClearLevel() override;
  // The player's reset: all paint of the step goes.
  void ResetState() { ClearLevel(); }
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // Stands the shown piece, its aiming surface and the can's aim at `position`
  // and `scale` (a window that changed shape after the introduction); they become the target.
  void MoveTo(Vector3 position, float scale);

  // The mode button: finger mode on or off.
  void SwitchMode() { SetSwitchMode(!isUsingFinger); }
  // Finger mode (the can hidden) or can mode (the can at its right rest).
  void SetSwitchMode(bool flag);

  // The aiming mesh of `profile` (edge points, y = radius): rings of half a turn
  // standing 0.35 proud of the wood, closed by a disc at each end; empty for
  // fewer than two points after simplification. Uses the tables Initialize fills.
  void BuildMeshForRaycast(std::span<const Vector2> profile, Mesh& out) const;
  // The can's pose aimed at world point `hit` with surface normal `normal`:
  // halfway between into the surface and at centerPoint, 1.5 to 2.5 away.
  void CalculatePainterTransform(Vector3 hit, Vector3 normal);

  void OnDestroy() override {
    introTween_.Kill();
    moveTween_.Kill();
    scaleTween_.Kill();
  }

 private:
  void InitiateSprayer();
  void UpdateCanMode(float dt);
  void UpdateFingerMode(float dt);
  void StampProjector();
  void RestPose();
  void SetCanVisible(bool on);

  Tween introTween_;
  Tween moveTween_;
  Tween scaleTween_;
  std::shared_ptr<Mesh> raycastMesh_;
};

}  // namespace ws
