#pragma once
// SDL mouse and touch events as the game's fingers: the mouse is finger 0,
// touches take the lowest free ids; positions are framebuffer pixels from
// the bottom-left corner, kept on the glass.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

union SDL_Event;

namespace ws {

struct WindowMetrics {
  int windowWidth = 1, windowHeight = 1;      // units of mouse coordinates
  int drawableWidth = 1, drawableHeight = 1;  // framebuffer pixels
};

class WindowInput {
 public:
  // Feeds one event to Input; false when it is not a pointer event.
  bool Handle(const SDL_Event& e, const WindowMetrics& m);
  // Cancels every finger still down (focus lost, window hidden).
  void CancelAll();
  // A mouse position (window units, y down) in screen pixels (y up).
  static Vector2 MouseToScreen(int x, int y, const WindowMetrics& m);
  // A touch position (0..1 of the window, y down) in screen pixels (y up).
  static Vector2 TouchToScreen(float x, float y, const WindowMetrics& m);

 private:
  int FingerFor(int64_t sdlFinger, bool create);
  bool mouseDown_ = false;
  struct Slot {
    int64_t sdlFinger;
    int id;
  };
  std::vector<Slot> touches_;
};

}  // namespace ws
