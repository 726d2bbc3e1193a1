#pragma once
// The visible spray of the can: fine droplets shot from the nozzle in a
// narrow cone along the can's +z, fading as they fly, drawn as small quads
// facing the camera in the paint's colour (the material's "_Color"). Its
// object stays at the world's origin; the droplets fly in world space.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Material.h"
#include "level/ParticleMesh.h"
#include "level/ParticleSystem.h"

namespace ws {

struct SprayDroplet {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0;
  float scale = 1;
};

class SprayDroplets : public ParticleSystem<SprayDroplet> {
 public:
  // Seconds a droplet flies.
  float lifetime = 0.28f;
  // World units per second, and the cone's half angle in degrees.
  float speed = 7;
  float spreadDegrees = 14;
  // Side of a droplet, world units.
  float size = 0.05f;
  // Where the droplets leave, along its +z; this object's own transform when unset.
  Handle<SceneObject> nozzle;
  // Tinted by the can with the paint's colour.
  std::shared_ptr<Material> material;

  SprayDroplets() {
    emissionRate = 700;
    maxParticles = 400;
  }
  void Awake() override;
  void LateUpdate() override;

 protected:
  void Advance(std::span<SprayDroplet> drops, float dt) override;
  bool Spent(const SprayDroplet& d) const override { return d.age >= lifetime; }
  void Emit(int count, std::vector<SprayDroplet>& into) override;

 private:
  ParticleMesh mesh_;
};

}  // namespace ws
