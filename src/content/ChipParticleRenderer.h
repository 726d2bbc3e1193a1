#pragma once
// Draws the chip particles as small wood flakes: one quad a chip, turned by
// its spin, rebuilt each frame into a reused mesh in world space. Each flake
// shows its own strip of the material's picture (the log's peel), so the
// shavings carry the wood's grain.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Mesh.h"
#include "woodturning/ChipParticles.h"

namespace ws {

class ChipParticleRenderer : public Component {
 public:
  Handle<ChipParticles> particles;
  // Flake colour while the material has no picture (the log's wood), and
  // the flake size in world units.
  Color color{0.91f, 0.77f, 0.56f, 1};
  float size = 0.16f;
  // The chips fly on the lathe plane, inside the turning log; drawing them
  // this far towards the camera keeps them in front of the wood.
  Vector3 offset{0, 0, -2.1f};

  void Awake() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<ChipParticles::Particle> scratch_;
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<int> triangles_;
};

}  // namespace ws
