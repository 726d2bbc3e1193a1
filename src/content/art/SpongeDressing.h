#pragma once
// The sanding sponge's look: a soft roller along x with rounded ends, and
// its porous skins, one material per colour named "sponge_<id>".
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace ws {

class SpongeDressing {
 public:
  // Width and radius of the roller at its authored scale.
  static constexpr float kWidth = 0.8f;
  static constexpr float kRadius = 0.26f;

  // The roller centred at the origin, its axis along x.
  static std::shared_ptr<Mesh> RollerMesh();
  // Lit, over a porous picture of `color`; the material's name is "sponge_<id>".
  static std::shared_ptr<Material> Skin(const std::string& id, Color color, int textureSize);
  // The skins the sponge step offers: yellow (the first), pink, teal.
  static std::vector<std::shared_ptr<Material>> Skins(int textureSize);
};

}  // namespace ws
