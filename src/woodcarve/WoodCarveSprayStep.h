#pragma once
// The woodcarve paint step: the stencil is laid on the carved board, the
// level's colours go on through it by themselves, layer after layer, then the
// shadows and decorations; the player peels the paper off.
#include <memory>

#include "board/BoardPaintStepBase.h"
#include "engine/Handle.h"

namespace ws {

class Material;
class WoodCarvePaintUIView;

class WoodCarveSprayStep : public BoardPaintStepBase {
 public:
  // Each shadow layer darkens by this much more than the one before.
  static constexpr float kShadowStep = 0.18f;

  Handle<WoodCarvePaintUIView> sprayView;
  // A mask layer in one solid colour ("_Color").
  std::shared_ptr<Material> woodPaintMaterial_Full;
  // The strength of the last shadow pass (0 before any).
  float shadowStrength = 0;

  void Initialize() override { InitializePaint(); }
  void StartLevel() override { StartLevelPaint(); }
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override { UpdateCurl(dt); }

 private:
  Routine Play();
};

}  // namespace ws
