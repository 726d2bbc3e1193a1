#pragma once
// The decorative spray cans standing about the room, each in its own colour
// through its renderer's own property block (the shared material is left alone).
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class Renderer;

class EnvSprayCanColorSetup : public Component {
 public:
  std::vector<Handle<Renderer>> renderers;
  // Colour i goes to renderer i; the shorter list decides.
  std::vector<Color> colors;

  void Start() override;
};

}  // namespace ws
