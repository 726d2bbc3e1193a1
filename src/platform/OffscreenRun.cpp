/*
 * Runs the client through RunWindowed with vsync off and copies the captured pixels into the
 * returned frame.
 */
#include "platform/OffscreenRun.h"

#include <cstdlib>

#include "platform/WindowApp.h"

namespace ws {

OffscreenFrame RunOffscreen(WindowClient& client, const OffscreenRunDef& def) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Without a capture the size stays 0 and the pixels empty, so ok() is false.
  OffscreenFrame f;
  WindowOptions o;
  o.width = def.width;
  o.height = def.height;
  o.afterFrames = def.frames;
  o.vsync = false;
  o.onCapture = [&f](int w, int h, std::span<const Color32> px) {
    f.width = w;
    f.height = h;
    f.pixels.assign(px.begin(), px.end());
  };
  f.status = RunWindowed(client, o);
  return f;
}

}  // namespace ws
