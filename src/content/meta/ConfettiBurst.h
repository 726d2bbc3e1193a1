#pragma once
// The celebration over a finished piece: a burst of paper confetti in the
// accent colours, thrown up from below the middle of the screen, fluttering
// down and fading. Drawn as pooled images of the interface layer it sits in.
#include "engine/Math.h"
#include "level/UiParticleSystem.h"

namespace ws {

struct ConfettiPiece {
  Color color{1};
  // Canvas units.
  Vector2 size{0};
  Vector2 position{0};
  Vector2 velocity{0};
  // Degrees, and degrees a second.
  float rotation = 0;
  float spin = 0;
  float age = 0;
};

class ConfettiBurst : public UiParticleSystem<ConfettiPiece> {
 public:
  int count = 120;
  // Seconds a piece lives.
  float lifetime = 2.6f;
  // Canvas units per second squared, downwards.
  float gravity = 2600;

  // Throws the whole burst at once; Stop takes it away.
  void Play() override;
  void Stop() override;
  bool isPlaying() const override { return particleCount() > 0; }

 private:
  void Advance(std::span<ConfettiPiece> pieces, float dt) override;
  bool Spent(const ConfettiPiece& p) const override { return p.age >= lifetime; }
  void Emit(int n, std::vector<ConfettiPiece>& into) override;
  void SetUpImage(Image& image) override;
  void Paint(const ConfettiPiece& p, Image& image) override;
};

}  // namespace ws
