#pragma once
// Applies the player's chosen items to the woodturning scene; for the cut
// step, the chosen chisel.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Event.h"

namespace ws {

class WoodturningCutStep;

class WoodturningSkinCustomization : public Component {
 public:
  Handle<WoodturningCutStep> cutStep;
  // Raised with the chisel id after a chisel was handed to the cut step.
  Callback<const std::string&> onChiselUpdated;

  // Looks the chisel up in the catalogue and spawns its template in the cut
  // step; an unknown id or a missing step changes nothing.
  void UpdateChisel(std::string_view id);
};

}  // namespace ws
