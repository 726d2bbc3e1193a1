#pragma once
// The celebration over a finished piece: a burst of paper confetti in the
// accent colours, thrown up from below the middle of the screen, fluttering
// down and fading. Drawn as pooled images of the interface layer it sits in.
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "level/ToolParticles.h"

namespace ws {

class Image;

class ConfettiBurst : public ToolParticles {
 public:
  int count = 120;
  // Seconds a piece lives.
  float lifetime = 2.6f;
  // Canvas units per second squared, downwards.
  float gravity = 2600;

  void Play() override;
  void Stop() override;
  bool isPlaying() const override { return !pieces_.empty(); }
  void Update() override;

 private:
  struct Piece {
    Handle<Image> image;
    Vector2 position{0};
    Vector2 velocity{0};
    float rotation = 0;
    float spin = 0;
    float age = 0;
  };
  std::vector<Piece> pieces_;
  std::vector<Handle<Image>> pool_;
};

}  // namespace ws
