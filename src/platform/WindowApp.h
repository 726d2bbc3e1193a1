#pragma once
// Runs the game in a window: SDL2 events become touches and lifecycle
// notices, the scene is drawn every frame.
#include <string>

namespace ws {

class WindowClient;

struct WindowOptions {
  int width = 540;
  int height = 1170;
  std::string screenshotPath;  // write the window as PNG after `afterFrames` frames, then quit
  int afterFrames = 120;
};

// Returns the process exit status. Without a display it says so in one line
// and returns a non-zero status before touching any data.
int RunWindowed(WindowClient& client, const WindowOptions& options);

}  // namespace ws
