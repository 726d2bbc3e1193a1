#pragma once
// The visible spray of the can: fine droplets shot from the nozzle in a
// narrow cone along the can's +z, fading as they fly, drawn as small quads
// facing the camera in the paint's colour (the material's "_Color"). Its
// object stays at the world's origin; the droplets fly in world space.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "level/ParticleEmission.h"
#include "level/ToolParticles.h"

namespace ws {

class SprayDroplets : public ToolParticles {
 public:
  // Droplets per second while playing.
  float emissionRate = 700;
  // Seconds a droplet flies.
  float lifetime = 0.28f;
  // World units per second, and the cone's half angle in degrees.
  float speed = 7;
  float spreadDegrees = 14;
  // Side of a droplet, world units.
  float size = 0.05f;
  int maxParticles = 400;
  // Where the droplets leave, along its +z; this object's own transform when unset.
  Handle<SceneObject> nozzle;
  // Tinted by the can with the paint's colour.
  std::shared_ptr<Material> material;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  int particleCount() const { return static_cast<int>(drops_.size()); }

 private:
  struct Drop {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;
    float scale = 1;
  };
  std::vector<Drop> drops_;
  std::shared_ptr<Mesh> mesh_;
  ParticleEmission emission_;
  bool playing_ = false;
};

}  // namespace ws
