#pragma once
// Draws the chip particles as small wood flakes: one quad a chip, turned by
// its spin, rebuilt each frame into a reused mesh in world space. Each flake
// shows its own strip of the material's picture (the log's peel), so the
// shavings carry the wood's grain.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/ChipParticles.h"
#include "level/ParticleMesh.h"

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
  // The flakes' turn: they lie in the x-y plane facing the lathe's camera; a
  // board seen from above turns them to lie flat.
  Quaternion turn{1, 0, 0, 0};

  void Awake() override;
  void LateUpdate() override;

 private:
  ParticleMesh mesh_;
};

}  // namespace ws
