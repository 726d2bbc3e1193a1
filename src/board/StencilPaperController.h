#pragma once
// The stencil paper both board modes paint through: a rounded sheet lying on
// the board, open where its mask is, and one corner the player drags to peel
// it. The dragged corner carries the folded-over flap (the sheet mirrored
// across the fold line); both faces' shaders cut the sheet along that line
// ("_Line"), so the front shows only what still lies flat and the back only
// the flap.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Math.h"

namespace ws {

class Material;
class MeshRenderer;
class Texture;

class StencilPaperController : public Component {
 public:
  // Where the corner waits to be peeled, in the paper's frame: a small dog-ear.
  static constexpr Vector3 kCornerStart{-13.77f, 0.05f, -12.78f};

  Handle<MeshRenderer> frontfaceMeshRenderer;
  Handle<MeshRenderer> backfaceMeshRenderer;
  // The rest position of the peeled corner.
  Handle<SceneObject> frontPoint;
  // The peeled corner itself (the flap hangs under it); dragging moves it.
  Handle<SceneObject> backPoint;
  // Lies on the fold line, its right along the line.
  Handle<SceneObject> maskTransform;
  // The corner's poses of the laying animation: where it starts, where it settles.
  Handle<SceneObject> curlShowFrom;
  Handle<SceneObject> curlShowTo;
  // Taken from the renderers when the mesh is built.
  std::shared_ptr<Material> backfaceMaterial;
  std::shared_ptr<Material> frontfaceMaterial;
  // Degrees from the sheet's +x toward its +z the corner may travel between.
  float curlInLowerLimitAngle = 20;
  float curlInUpperLimitAngle = 75;
  Vector3 curlInLowerLimitDirection{1, 0, 0};
  Vector3 curlInUpperLimitDirection{0, 0, 1};
  // The fold line as last handed to the shaders.
  Vector4 line{0};

  // The rounded sheet `size` wide with corners of `roundedSize`, on both faces;
  // its texture coordinates run 0..1 across the full size, as the paint
  // textures do over the board square.
  void ConstructMesh(Vector2 size, float roundedSize);
  // "PAINT_ON" on both faces' materials: the front shows "_PaintTex".
  void SetPaintOn(bool flag);
  // "_MaskTex" of both faces (per renderer).
  void SetMaskTexture(Texture* texture);
  // "_PaintTex" of the front face (per renderer).
  void SetPaintTexture(Texture* texture);
  // Moves the corner by `move` inside the allowed sector; `move` becomes the
  // movement applied (projected on the nearer limit when outside it).
  void Curl(Vector3& move);
  // The corner in the paper's frame.
  Vector3 GetCurlPosition() const;
  void PreCalculateCurlInLimit();
  // The flap under the corner, the mask and "_Line" from where the corner is now.
  void UpdateFold();

  void Start() override;
  void LateUpdate() override { UpdateFold(); }

 private:
  void ApplyBlocks();
  MaterialPropertyBlock frontBlock_;
  MaterialPropertyBlock backBlock_;
};

}  // namespace ws
