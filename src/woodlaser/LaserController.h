#pragma once
// The laser head on every laser template: its beam (modelled along local +z, 15
// units long at scale 1), the glow at its nozzle, and the beam's scrolling look.
// Its id is its object's name.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Material;

class LaserController : public Component {
 public:
  // Beam units at scale 1.
  static constexpr float kModelLength = 15;

  Handle<SceneObject> beam;
  Handle<SceneObject> startVfx;
  bool isActive = true;
  // The beam's materials: "_UVOffset" of the first runs at -4 per second, the
  // main texture offset of the second at (0.5, 0.5) per second. Either may be absent.
  std::shared_ptr<Material> beamMaterial;
  std::shared_ptr<Material> glowMaterial;

  // The beam reaches `length` units from the head.
  void SetLength(float length);
  // Shows or hides the beam and the nozzle's glow, when the state changes.
  void SetActive(bool flag);
  bool IsActive() const { return isActive; }
  const std::string& GetId() const;

  void Update() override;
};

}  // namespace ws
