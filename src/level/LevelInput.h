#pragma once
// What a mode hands its level besides the level number: a woodturning
// target piece, a board level's description. The game flow passes it on
// without knowing the mode; the mode's level factory reads it.
#include <string>

namespace ws {

struct LevelInput {
  virtual ~LevelInput() = default;
  // Names the input in pictures, titles and the player record.
  std::string id;
};

}  // namespace ws
