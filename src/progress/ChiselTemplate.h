#pragma once
// A chisel as the cut step spawns it: its item id and the template that builds it.
#include <string>

#include "engine/Scene.h"

namespace ws {

struct ChiselTemplate {
  // Item id of the chisel (the catalogue's and the chisel button's name).
  std::string id;
  // Builds the chisel object (a Chisel with its blades) under the given parent.
  Template create;
};

}  // namespace ws
