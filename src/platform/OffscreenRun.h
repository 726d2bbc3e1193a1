#pragma once
// Runs a WindowClient in a real GL window without a display server (SDL's
// offscreen driver over EGL) and hands back what the last frame showed: the
// harness of the window smoke tests.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace ws {

class WindowClient;

struct OffscreenRunDef {
  int width = 540;
  int height = 1170;
  // Frames stepped (1/60 s each) before the capture.
  int frames = 1;
};

struct OffscreenFrame {
  // RunWindowed's status: 0 when the frame was captured.
  int status = -1;
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // rows from the bottom
  bool ok() const { return status == 0 && !pixels.empty(); }
  // Texel (x, y) from the bottom-left; opaque black outside.
  Color32 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 255};
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Uses the video driver SDL_VIDEODRIVER names, "offscreen" when unset.
OffscreenFrame RunOffscreen(WindowClient& client, const OffscreenRunDef& def);

}  // namespace ws
