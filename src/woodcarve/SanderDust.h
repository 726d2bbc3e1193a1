#pragma once
// The cloud a rotary sander throws off a board lying flat: puffs born round
// the disc's rim, flung outward across the board and lifting a little as they
// slow, grow and fade (the motion of every tool's dust, born differently).
#include "level/DustParticles.h"

namespace ws {

class SanderDust : public DustParticles {
 public:
  // Radius of the rim the puffs start on (world units), and their size when born.
  float rimRadius = 1.6f;
  float puffSize = 0.75f;

  SanderDust() {
    emissionRate = 90;
    lifetime = 0.8f;
    drag = 3;
  }

 protected:
  void Emit(int count, std::vector<Particle>& into) override;
};

}  // namespace ws
