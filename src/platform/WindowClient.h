#pragma once
// What the window drives: the game's run, seen from the platform layer.
#include <functional>
#include <string>

namespace ws {

class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Builds the game once the window exists; false aborts the run.
  virtual bool Start() = 0;
  // One frame of `dt` seconds.
  virtual void Frame(float dt) = 0;
  // Focus lost or minimised (true), back again (false).
  virtual void Pause(bool paused) = 0;
  // Closing the window: the quit path.
  virtual void Quit() = 0;
  virtual bool quitting() const = 0;
  // Gives the client a way to capture the window as a PNG file.
  virtual void SetScreenshotter(std::function<bool(const std::string&)> s) = 0;
  // Gives the client a way to show each frame it steps outside the window's
  // own loop (scripts); nullptr removes it.
  virtual void SetPresenter(std::function<void()> present) = 0;
};

}  // namespace ws
