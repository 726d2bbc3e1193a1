#pragma once
// Draws the dust of the sponge and of the sander as soft puffs: a small fan a puff, opaque in the
// middle and clear at the rim, growing and fading with age, rebuilt each
// frame into a reused mesh in world space.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/DustParticles.h"
#include "level/ParticleMesh.h"

namespace ws {

class DustParticleRenderer : public Component {
 public:
  Handle<DustParticles> particles;
  // Dust colour (pale wood) and the opacity of a young puff's centre.
  Color color{0.96f, 0.89f, 0.76f, 1};
  float opacity = 0.95f;
  // Towards the camera, so the puffs stay in front of the sponge and the wood's underside.
  Vector3 offset{0, 0, -1.0f};
  // The plane each puff is drawn in (world directions); face it to the camera.
  Vector3 planeX{1, 0, 0};
  Vector3 planeY{0, 1, 0};

  void Awake() override;
  void LateUpdate() override;

 private:
  ParticleMesh mesh_;
};

}  // namespace ws
