#pragma once
// The first line of a recording: everything that decides how a run goes
// besides its touches, so that a replay needs nothing but the file.
#include <string>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"

namespace ws {

class RunHeader {
 public:
  // Fixes what the run would otherwise take from the machine (the data
  // folder's place, the clock's start, the seed) so the header can hold it.
  static void Resolve(AppOptions& options);
  // The header of the run `options` (resolved) describes; the data folder's
  // snapshot is taken now, before the run opens it.
  static nlohmann::ordered_json For(const AppOptions& options, int screenWidth, int screenHeight);
  // The options that replay `header` over `options` (which keeps the window,
  // --headless and --data-dir); the recorded target and remote values are
  // written into `dataDir`. False with the reason in `error`.
  static bool ToOptions(const nlohmann::ordered_json& header, const std::string& dataDir, AppOptions& options,
                        std::string& error);
};

}  // namespace ws
