#pragma once
// The second step of a woodturning level: the piece spins fast and the
// player drags the sponge along its underside, smoothing the profile where
// it reaches, until done. Reset brings back the shape the step began with.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "level/StepBase.h"

namespace ws {

class Material;
class Sponge;
class SpongeSizeView;
class WoodShapeController;

class WoodturningSpongeStep : public StepBase {
 public:
  // Sponge skins, each named with its id after an underscore ("sponge_yellow").
  std::vector<std::shared_ptr<Material>> materials;
  Handle<WoodShapeController> woodShapeController;
  Handle<Sponge> sponge;
  Handle<SpongeSizeView> spongeSizeView;
  // The step's screen: the size slider, done and reset.
  Handle<SceneObject> objectUI;
  // The sponge's local position when the level started.
  Vector3 spongeStartPosition{0};
  // The profile as the step began.
  std::vector<Vector2> cachedEdge;
  // Skins by lower-case id.
  std::map<std::string, std::shared_ptr<Material>, std::less<>> spongeMaterials;
  // The spin axis.
  Vector3 rightDirection{1, 0, 0};
  // The piece's transform; valid while the piece lives (set by Initialize).
  Transform* woodTransform = nullptr;
  // Spin of the piece while sanding, degrees per second.
  static constexpr float kSpinSpeed = 1200;

  void Initialize() override;
  void StartLevel() override { isCompleted = false; }
  void Begin() override;
  void OnUpdate(float dt) override;
  void End() override;
  // Back to the profile the step began with (its collider and mesh too), the sponge at its
  // start. Does nothing while the step is not active.
  void ResetState();
  void ClearLevel() override {}
  void Release() override;
  // Dresses the sponge in the skin `id` when there is one.
  void SelectSponge(std::string_view id);

 private:
  Routine ShowScreenAfter(float seconds);
  int showRoutine_ = 0;
};

}  // namespace ws
