#pragma once
// Frames at most `rate` a second, whatever the swap does: a driver that
// ignores the swap interval (a software one) would draw as fast as it can
// and keep every core busy. Frames fall due one period apart; a frame late by
// a whole period or more does not make the next ones hurry.
#include <cstdint>

namespace ws {

class FramePacer {
 public:
  // `ticksPerSecond`: the unit of the counter passed in (SDL's performance counter's).
  explicit FramePacer(uint64_t ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}
  // 0 when a frame is due at `now` (it is then counted), else the milliseconds to
  // sleep first (at least 1). A `rate` of 0 or below means 60.
  uint32_t MillisecondsToWait(uint64_t now, int rate);

 private:
  uint64_t ticksPerSecond_;
  uint64_t due_ = 0;
};

}  // namespace ws
