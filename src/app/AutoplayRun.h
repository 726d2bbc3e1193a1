#pragma once
// A built-in player's run through the mode table: what --autoplay prints,
// and a hash of it that a recording keeps at its end.
#include <functional>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"

namespace ws {

struct AutoplayRun {
  // One JSON object per level played.
  std::vector<nlohmann::ordered_json> lines;
  // Another copy of the game held the data folder: nothing was played or touched.
  bool refused = false;

  // Plays `options.levels` levels of the mode `options.autoplay` with the
  // window's options (--data-dir, --now, --ads, --remote-config, --seed);
  // no lines for an unknown mode or when nothing could be played.
  // `onLevel` hears each level's line as soon as it is played.
  static AutoplayRun Play(const AppOptions& options,
                          const std::function<void(const nlohmann::ordered_json&)>& onLevel = {});
  // {"results": hash of the lines}.
  nlohmann::ordered_json Hashes() const;
};

}  // namespace ws
