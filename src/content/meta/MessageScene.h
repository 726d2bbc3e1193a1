#pragma once
// A window's only content when the game cannot run in it (its data folder is
// in use): a title and one line on the game's background, until the player
// closes the window. Reads and writes nothing.
#include <string_view>

#include "engine/Scene.h"

namespace ws {

class MessageScene {
 public:
  static void Build(Scene& scene, std::string_view title, std::string_view line);
};

}  // namespace ws
