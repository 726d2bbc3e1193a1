#pragma once
// Runs the game in a window: SDL2 events become touches and lifecycle
// notices, the scene is drawn every frame.
#include <functional>
#include <span>
#include <string>

#include "engine/Math.h"

namespace ws {

class WindowClient;

struct WindowOptions {
  int width = 540;
  int height = 1170;
  std::string screenshotPath;  // write the window as PNG after `afterFrames` frames, then quit
  int afterFrames = 120;
  // When above 0 (and nothing is captured): step this many fixed frames,
  // drawing each, then quit as a closed window does.
  int frames = 0;
  // Receives the frame drawn after `afterFrames` frames (opaque RGBA, rows
  // from the bottom, valid during the call); the run then quits. For tests.
  std::function<void(int width, int height, std::span<const Color32> pixels)> onCapture = nullptr;
  // Capturing runs (a screenshot path or onCapture) step one fixed frame per
  // drawn frame as fast as they can, so the picture does not depend on the
  // machine's speed; others follow real time at 60 frames a second.
  bool vsync = true;
  // When set, runs instead of the frame loop once the client has started (a
  // scenario script): every frame the client steps is drawn and shown, and the
  // window's events are read between frames. Its result is the exit status.
  std::function<int()> script = nullptr;
  // In a page (the web build), a script or replay that steps its own frames
  // in place of the client's: called once an animation frame, the frame it
  // stepped then drawn; false once it has ended, and the page's frames stop.
  std::function<bool()> pageStep = nullptr;
};

// Returns the process exit status. Without a display, or when no OpenGL 3.3
// (or GLES 3.0) context can be made, it says so in one line and returns a
// non-zero status before client.Start() touches any data.
int RunWindowed(WindowClient& client, const WindowOptions& options);

}  // namespace ws
