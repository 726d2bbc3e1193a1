#pragma once
// What a tool's feedback starts and stops: the chips of a chisel, the dust
// of a sponge, the spray of a can, the sparks of a laser.
#include "engine/Component.h"

namespace ws {

class ToolParticles : public Component {
 public:
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
};

}  // namespace ws
