#pragma once
// What both board paint steps share: the three board paint textures, the
// level's layer queues, the stencil paper with its laying animation, the
// peel (the player's drag with its automatic finish) and the peel hint.
//
// The textures sit in PaintStepBase's three slots: mainTexture is the board's
// paint as shown (woodRenderTexture, "_PaintTex" of the board surface),
// cachedTexture the committed paint of finished layers (woodRenderTextureCopy),
// tempTexture the current layer's spray (paperRenderTexture, "_PaintTex" of
// the paper's front). All cover the 30 x 30 board square centred on the scene
// origin: scene point (x, z) at clip (x / 15, -z / 15).
#include <deque>
#include <memory>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Texture2D.h"
#include "geometry/Plane.h"
#include "level/PaintStepBase.h"

namespace ws {

class AudioSource;
class CameraPivot;
class LevelProperty;
class Material;
class RectTransform;
class StencilPaperController;
class TutorialCurl;

class BoardPaintStepBase : public PaintStepBase {
 public:
  // Beyond this distance from the paper's origin the peel is over.
  static constexpr float kPeelEndDistance = 130;
  // Beyond this the player's drag hands over to the automatic peel.
  static constexpr float kPeelAutoDistance = 20;
  static constexpr float kCurlInAutoSpeed = 80;
  static constexpr Vector3 kCurlInAutoDirection{0.70710677f, 0, 0.70710677f};
  static constexpr float kPaperHeight = 3.26f;

  int textureSize = 512;
  Vector2 paperSize{30, 30};
  // The level being painted; the step rasterises its layers on a copy of its own.
  std::shared_ptr<const LevelProperty> levelProperty;
  Handle<Camera> camera;
  // The step's canvas (the peel hint's parent) and the hint.
  Handle<RectTransform> canvas;
  Handle<TutorialCurl> tutorialCurl;
  Handle<StencilPaperController> paperController;
  // Where the paper slides in from (x and z taken).
  Handle<SceneObject> paperPositionIn;
  // The board's face: its "_PaintTex" is the board paint, "PAINT_ON" shows it.
  std::shared_ptr<Material> woodSurfaceMaterial;
  std::shared_ptr<Material> woodPaintMaterial_Shadow;
  std::shared_ptr<Material> woodPaintMaterial_Decor;
  Handle<CameraPivot> cameraPivot;
  Handle<AudioSource> sfxPaperStick;
  Handle<AudioSource> sfxPaperPeel;

  // Layer queues, filled at every StartLevel.
  std::deque<std::shared_ptr<Texture2D>> maskTextures;
  std::deque<Color> maskColors;
  std::deque<std::shared_ptr<Texture2D>> shadowTextures;
  std::deque<std::shared_ptr<Texture2D>> decorTextures;

  // Peel state.
  bool isCurlIn = false;
  bool isCurlInAuto = false;
  bool isCurling = false;
  Vector3 curlInAutoDirection = kCurlInAutoDirection;
  float curlInAutoSpeed = kCurlInAutoSpeed;
  bool curlInFirstTouchValid = true;
  Vector3 curlInPreviousTouchPosition{0};
  float height = 3.25f;
  Plane raycastPlane{{0, 1, 0}, -3.25f};
  bool isPaperShowFinished = false;

  RenderTexture* woodRenderTexture() const { return mainTexture; }
  RenderTexture* woodRenderTextureCopy() const { return cachedTexture; }
  RenderTexture* paperRenderTexture() const { return tempTexture; }

  void Release() override;
  void ClearLevel() override {}

  // Slides the paper in and lays its corner down; isPaperShowFinished once settled.
  void ShowPaper();
  // The peel of this frame (automatic, or the player's drag on the paper).
  void UpdateCurl(float dt);
  // Peel from now on: by itself along kCurlInAutoDirection, or waiting for the player.
  void StartCurlIn(bool automatic);
  // The hint on the paper's corner once the paper has settled, gone when the player drags.
  Routine CurlHint();
  // Where the camera ray through `screen` meets the paper plane; false when
  // it runs along it or the point lies behind the camera.
  bool RaycastPaper(Vector2 screen, Vector3& hit) const;

  void OnDestroy() override;

 protected:
  // Takes the three textures, builds the sheet, binds the board's paint.
  void InitializePaint();
  // Clears the flags and the board's paint, fills the queues.
  void StartLevelPaint();
  void SetPaperActive(bool on);
  void SetPaperSoundsActive(bool on);

 private:
  // levelProperty with its textures, made when the level changes.
  std::shared_ptr<LevelProperty> textured_;
  // The textures came from the pool here (not handed over), so Release returns them.
  bool ownsTextures_ = false;
};

}  // namespace ws
