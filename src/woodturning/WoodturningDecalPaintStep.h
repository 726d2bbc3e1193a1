#pragma once
// The decal step, the last before the evaluation: every touch that lands on
// the spinning piece stamps the chosen decal once, at the finger, projected
// from the game camera. Decals pile up until the player resets the step,
// which brings back the spray and the pattern without them.
#include <memory>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "level/PaintStepBase.h"

namespace ws {

class AudioSource;
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Painter;
class RenderTexture;

class WoodturningDecalPaintStep : public PaintStepBase {
 public:
  // The brush material ("Woodshop/UVSpaceBrush"); decals use its screen pass.
  std::shared_ptr<Material> uvSpaceMaterial;
  // The piece's mesh, drawn by every stamp; taken at Initialize.
  std::shared_ptr<Mesh> mesh;
  Handle<MeshRenderer> subjectRenderer;
  // Its brushTexture is the chosen decal, its brushSize the decal's side on screen in pixels.
  Handle<Painter> painter;
  // Spin of the piece, degrees per second.
  float rotateSpeed = 80;
  Handle<SceneObject> objectUI;
  // The stamp's sound, from the touch until the finger lifts.
  Handle<AudioSource> audioSourceDecal;
  // The game camera the decal is projected from.
  Handle<Camera> camera;
  // When above 0, the decal's width in the piece's own units: each stamp
  // sets the painter's pixel size from the piece's size on screen, so a decal
  // covers the same share of the piece on any window shape and at any scale.
  float decalWorldSize = 0;
  // The spin axis, world space, taken at Begin.
  Vector3 subjectRight{1, 0, 0};

  // The brush pass: the piece's mesh through `pass` of `material` (its stamp already set)
  // into the scratch texture, then into the paint.
  void RenderUVSpace(const Material& material, int pass);

  void Initialize() override;
  void Release() override {}
  void StartLevel() override { isCompleted = false; }
  // The paint's colour cleared to transparent.
  void ClearLevel() override;
  // Hides the screen for 0.4 s and takes the spin axis.
  void Begin() override;
  // Hides the screen; the live paint is what the evaluation reads.
  void End() override;
  // Spins the piece; one stamp on the frame a touch begins off the interface.
  void OnUpdate(float dt) override;
  // Back to the snapshot: every decal goes, spray and pattern stay.
  void ResetState();

 private:
  // The painter's decal at `touch` (screen pixels from the bottom-left) on the piece as it
  // stands now, in opaque white so the decal keeps its own colours.
  void StampDecal(Vector2 touch);
};

}  // namespace ws
