/*
 * Fills in two layer names and one row of the 2D collision matrix.
 */
#include "board/BoardLayers.h"

#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/physics2d/Physics2D.h"

namespace ws {

void BoardLayers::Setup() {
  for (const auto& [layer, name] : {std::pair{kWood, "Wood"}, {kWoodTrigger, "WoodTrigger"}}) {
    const std::string_view now = LayerMask::LayerToName(layer);
    // A clash is only logged; the new name still replaces the old one.
    if (!now.empty() && now != name) log::error("BoardLayers: layer {} is \"{}\" already; it becomes \"{}\"", layer, now, name);
    LayerMask::SetLayerName(layer, name);
  }
  // The row includes kWoodTrigger itself, so triggers ignore one another too.
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
    Physics2D::IgnoreLayerCollision(kWoodTrigger, layer, layer != kWood);
}

}  // namespace ws
