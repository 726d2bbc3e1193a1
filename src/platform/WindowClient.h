#pragma once
// What the window drives: the game's run, seen from the platform layer.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace ws {

class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Builds the game once the window exists; false aborts the run.
  virtual bool Start() = 0;
  // One frame of `dt` seconds.
  virtual void Frame(float dt) = 0;
  // Minimised or hidden: the game goes to the background (true), or comes
  // back (false).
  virtual void Pause(bool paused) = 0;
  // Another window took the focus: the game saves, nothing more (on a
  // desktop that is not the background).
  virtual void FocusLost() = 0;
  // The back key (Escape on a desktop, the system back key on a phone).
  virtual void Back() = 0;
  // A mouse wheel turned over `screen` (pixels from the bottom-left) by
  // `delta` pixels (+y away from the user).
  virtual void Scroll(Vector2 screen, Vector2 delta) = 0;
  // Closing the window: the quit path.
  virtual void Quit() = 0;
  virtual bool quitting() const = 0;
  // Gives the client a way to capture the window as a PNG file.
  virtual void SetScreenshotter(std::function<bool(const std::string&)> s) = 0;
  // Gives the client a way to show each frame it steps outside the window's
  // own loop (scripts); nullptr removes it.
  virtual void SetPresenter(std::function<void()> present) = 0;
  // Given during Start only: draws the active scene and shows it at once, so the
  // client can put a cover in the window before the slow part of its build.
  virtual void SetCoverPresenter(std::function<void()> show) { (void)show; }
};

}  // namespace ws
