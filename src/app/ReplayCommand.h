#pragma once
// --replay FILE: restores the recording's data folder into an empty one,
// plays the recording back (a game run headless or in a window, a built-in
// player's run headless) and prints the end hashes. Exit status 0 when every
// frame matched, 1 when the state differs (one line names the first frame),
// 2 when the recording cannot be used.
#include "app/AppOptions.h"

namespace ws {

class ReplayCommand {
 public:
  static int Run(const AppOptions& options);
};

}  // namespace ws
