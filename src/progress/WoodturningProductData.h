#pragma once
// One kept turned piece of the gallery, as the player record stores it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace ws {

class Texture2D;
class RecordReader;

class WoodturningProductData {
 public:
  // The design's id (the level's target pattern name); one record per design.
  std::string id;
  // Lower-cased log material name; the log item is "log_" + skinId.
  std::string skinId;
  // The piece's profile, in profile coordinates, when it was kept.
  std::vector<Vector2> edges;
  // The picture once read in this run; never stored, empty after a load.
  std::shared_ptr<Texture2D> paintTexture;

  // {"id":..,"skinId":..,"edges":[{"x":..,"y":..},..]}; the picture is not stored.
  nlohmann::ordered_json ToJson() const;
  // Reads the fields `reader` finds; absent or wrong-typed ones keep their defaults.
  void ReadFrom(RecordReader& reader);
};

}  // namespace ws
