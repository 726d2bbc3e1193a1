/*
 * Tells the caller how long to sleep before the next frame, keeping the next due time between
 * calls.
 */
#include "platform/FramePacer.h"

#include <algorithm>

namespace ws {

uint32_t FramePacer::MillisecondsToWait(uint64_t now, int rate) {
  const uint64_t period = ticksPerSecond_ / static_cast<uint64_t>(rate > 0 ? rate : 60);
  if (now < due_) return std::max<uint32_t>(1, static_cast<uint32_t>((due_ - now) * 1000 / ticksPerSecond_));
  // With a period of 10 and a frame due at 100, drawing at 105 makes the next due at 110, while
  // drawing at 115 restarts from there at 125.
  due_ = due_ + period > now ? due_ + period : now + period;
  return 0;
}

}  // namespace ws
