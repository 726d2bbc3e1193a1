/*
 * Turns SDL mouse and touch events into finger calls on Input, converting each position to
 * framebuffer pixels first. Handle keeps the state between events: mouseDown_ reserves finger 0
 * while the left button is held, and touches_ pairs an SDL finger with its id from touch down to
 * touch up. A press creates that state, and a move or release that finds none is dropped, so Input
 * hears of a finger's press before anything else about it. CancelAll cancels the fingers still
 * held and empties both.
 */
#include "platform/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/Input.h"

namespace ws {
namespace {
Vector2 OnGlass(Vector2 p, const WindowMetrics& m) {
  return {std::clamp(p.x, 0.0f, static_cast<float>(m.drawableWidth)),
          std::clamp(p.y, 0.0f, static_cast<float>(m.drawableHeight))};
}
}  // namespace

Vector2 WindowInput::MouseToScreen(int x, int y, const WindowMetrics& m) {
  // A window size of 0 is counted as 1, so the scale never divides by zero.
  const float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(std::max(1, m.windowWidth));
  const float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(std::max(1, m.windowHeight));
  // The centre of the pixel under the pointer, with y turned to run upwards.
  const float px = (static_cast<float>(x) + 0.5f) * sx;
  // With a window 100 high and 200 framebuffer rows, y = 0 gives (100 - 0.5) * 2 = 199 and y = 99
  // gives 1.
  const float py = (static_cast<float>(m.windowHeight - y) - 0.5f) * sy;
  return OnGlass({px, py}, m);
}

Vector2 WindowInput::TouchToScreen(float x, float y, const WindowMetrics& m) {
  return OnGlass({x * static_cast<float>(m.drawableWidth), (1.0f - y) * static_cast<float>(m.drawableHeight)}, m);
}

int WindowInput::FingerFor(int64_t sdlFinger, bool create) {
  for (const Slot& s : touches_)
    if (s.sdlFinger == sdlFinger) return s.id;
  if (!create) return -1;
  const auto taken = [this](int id) {
    if (id == 0 && mouseDown_) return true;
    for (const Slot& s : touches_)
      if (s.id == id) return true;
    return false;
  };
  // With the mouse down and touches on 1 and 3, the next touch gets 2.
  int id = 0;
  while (taken(id)) ++id;
  touches_.push_back({sdlFinger, id});
  return id;
}

bool WindowInput::Handle(const SDL_Event& e, const WindowMetrics& m) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id; taking them here would press a
      // second finger for one touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (!mouseDown_) {
        // A touch may hold id 0 already; the mouse then waits its turn.
        for (const Slot& s : touches_)
          if (s.id == 0) return true;
        mouseDown_ = true;
        Input::FingerDown(0, MouseToScreen(e.button.x, e.button.y, m));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
        Input::FingerMove(0, MouseToScreen(e.motion.x, e.motion.y, m));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (mouseDown_) {
        mouseDown_ = false;
        Input::FingerUp(0, MouseToScreen(e.button.x, e.button.y, m));
      }
      return true;
    case SDL_FINGERDOWN: {
      const int id = FingerFor(e.tfinger.fingerId, true);
      Input::FingerDown(id, TouchToScreen(e.tfinger.x, e.tfinger.y, m));
      return true;
    }
    case SDL_FINGERMOTION: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) Input::FingerMove(id, TouchToScreen(e.tfinger.x, e.tfinger.y, m));
      return true;
    }
    case SDL_FINGERUP: {
      const int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) {
        Input::FingerUp(id, TouchToScreen(e.tfinger.x, e.tfinger.y, m));
        // Dropping the slot frees the id for the next touch.
        std::erase_if(touches_, [&](const Slot& s) { return s.sdlFinger == e.tfinger.fingerId; });
      }
      return true;
    }
    default:
      return false;
  }
}

void WindowInput::CancelAll() {
  if (mouseDown_) Input::FingerCancel(0);
  mouseDown_ = false;
  for (const Slot& s : touches_) Input::FingerCancel(s.id);
  touches_.clear();
}

}  // namespace ws
