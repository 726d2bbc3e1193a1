#pragma once
// The pattern step of a woodturning level: one tiled, tinted pattern laid
// over the whole spinning piece. Every pick renders again from the spray
// snapshot, so the paint is always the spray plus exactly one pattern in one
// colour; the snapshot taken at the end is what the decal step resets to.
#include <memory>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "level/PaintStepBase.h"

namespace ws {

class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;

class WoodturningPatternPaintStep : public PaintStepBase {
 public:
  // The full-texture material ("Woodshop/PatternPaint").
  std::shared_ptr<Material> patternPaintMaterial;
  std::shared_ptr<Texture2D> patternTexture;
  // The picture meaning no pattern (fully transparent).
  std::shared_ptr<Texture2D> clearTexture;
  Color patternColor{1, 1, 1, 1};
  // The piece's mesh; kept, never drawn by this step.
  std::shared_ptr<Mesh> mesh;
  Handle<MeshRenderer> subjectRenderer;
  // Spin of the piece, degrees per second.
  float rotateSpeed = 80;
  Handle<SceneObject> objectUI;
  // The spin axis, world space, taken at Begin.
  Vector3 subjectRight{1, 0, 0};

  WoodturningPatternPaintStep();


  void Initialize() override;
  void Release() override {}
  void StartLevel() override { isCompleted = false; }
  void ClearLevel() override {}
  // Hides the screen for 0.4 s; no pattern and the transparent colour, nothing rendered.
  void Begin() override;
  // Hides the screen, snapshots the paint.
  void End() override;
  void OnUpdate(float dt) override;
  // Back to the snapshot; the pattern and colour chosen stay for the next pick.
  void ResetState();

  // A new pattern with its repeat count over the piece: the snapshot, rendered over.
  void UpdatePatternTexture(std::shared_ptr<Texture2D> texture, Vector2 tiling);
  // A new pattern colour: the snapshot, rendered over.
  void UpdatePatternColor(const Color& color);
  // The full-texture pass of the pattern material over the paint.
  void RenderPattern();

 private:
  // Restore and the full-texture pass in one sweep from the snapshot into the paint.
  void RenderOverSnapshot();

  int patternTexId_;
  int tilingId_;
  int colorId_;
};

}  // namespace ws
