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
  // A kept edge has at most this many points. Measured: the built-in turner keeps at most
  // 100, random scribbling with every chisel 267, a deliberate comb of V-chisel plunges 834.
  static constexpr size_t kMaxEdgePoints = 2048;
  // Every point lies on the fresh log (LatheRigOptions: 7.5 long, radius 1.8, centred on
  // the axis), give or take kEdgeSlack.
  static constexpr float kLogHalfLength = 3.75f;
  static constexpr float kLogRadius = 1.8f;
  static constexpr float kEdgeSlack = 0.01f;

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
  // Why this piece cannot be kept (too many points, a point off the log), or empty.
  std::string Fault() const;
};

}  // namespace ws
