#pragma once
// A started level's frames as a built-in player steps them: counted, and
// waited on only while the level lasts.
#include <functional>

#include "engine/Handle.h"
#include "level/LevelHandler.h"

namespace ws {

class LevelFrames {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  // `frame` steps the game one frame of kDt.
  LevelFrames(LevelHandler& level, std::function<void()> frame) : level_(&level), frame_(std::move(frame)) {}

  void Step() {
    frame_();
    ++frames_;
  }
  float seconds() const { return static_cast<float>(frames_) * kDt; }
  // Frames until `done` holds, for at most `timeout` seconds; false once the level has gone.
  bool Until(const std::function<bool()>& done, float timeout) {
    for (float t = 0; t < timeout; t += kDt) {
      if (!level_) return false;
      if (done()) return true;
      Step();
    }
    return level_ && done();
  }

 private:
  Handle<LevelHandler> level_;
  std::function<void()> frame_;
  int frames_ = 0;
};

}  // namespace ws
