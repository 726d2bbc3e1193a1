#pragma once
// Adds a board paint step to a board level in one call: the step with its
// paint materials, the stencil paper (two faces, fold mask, corner poses) and
// its sounds, the peel hint and the step's screen; for the woodlaser step also
// the spray can with its label, spray and hiss, its rest and hidden poses,
// the colour bar and the finish and reset buttons, and the skin customization
// that routes the chosen paint to the can.
#include <memory>

namespace ws {

class Camera;
class CameraPivot;
class LevelProperty;
class Material;
class Scene;
class Transform;
class WoodCarveSprayStep;
class WoodLaserSkinCustomization;
class WoodLaserSprayStep;

struct BoardPaintParts {
  Scene& scene;
  // The level's root: the step, the paper and the can go under it.
  Transform& levelRoot;
  // The step's screen goes under it (a stretched rectangle of the canvas).
  Transform& ui;
  Camera* camera = nullptr;
  CameraPivot* cameraPivot = nullptr;
  // The board face's material; the step binds its paint as "_PaintTex".
  std::shared_ptr<Material> woodSurfaceMaterial;
  // The level to paint; may be left empty for the level handler to hand over.
  std::shared_ptr<const LevelProperty> level;
};

class BoardPaintBuilder {
 public:
  static WoodCarveSprayStep& AddWoodCarveSpray(const BoardPaintParts& parts);
  // `customization` (may be null) gets the can; else one is made on the step.
  static WoodLaserSprayStep& AddWoodLaserSpray(const BoardPaintParts& parts,
                                               WoodLaserSkinCustomization* customization = nullptr);
};

}  // namespace ws
