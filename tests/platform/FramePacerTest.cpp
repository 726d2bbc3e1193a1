// The window's frame pacing on a counter of milliseconds the test moves: a
// driver that returns from every swap at once is held to the rate, a display
// that already waits 60 times a second is never slowed, and a stall is not
// followed by a burst.
#include <gtest/gtest.h>

#include <vector>

#include "platform/FramePacer.h"

namespace ws {
namespace {

constexpr uint64_t kTicks = 1000000;  // microseconds

// Frames granted in `seconds` of a loop whose draw takes `drawMicros` and whose
// sleeps last what the pacer asks.
int FramesIn(double seconds, uint64_t drawMicros, int rate) {
  FramePacer pacer(kTicks);
  uint64_t now = 0;
  int frames = 0;
  while (now < static_cast<uint64_t>(seconds * kTicks)) {
    if (const uint32_t wait = pacer.MillisecondsToWait(now, rate)) {
      now += wait * 1000ull;
      continue;
    }
    ++frames;
    now += drawMicros;
  }
  return frames;
}

TEST(FramePacerTest, HoldsAFastDriverToTheRateAndNeverSlowsOneThatWaits) {
  struct Case {
    const char* name;
    uint64_t drawMicros;
    int rate, low, high;
  };
  for (const Case& c : {Case{"no wait at all", 300, 60, 59, 61}, Case{"a 144 Hz swap", 6944, 60, 59, 61},
                        Case{"a 60 Hz swap", 16667, 60, 59, 60}, Case{"a slow machine", 25000, 60, 39, 40},
                        Case{"the menu at rest", 300, 30, 29, 31}, Case{"no rate asked", 300, 0, 59, 61}}) {
    SCOPED_TRACE(c.name);
    const int frames = FramesIn(10, c.drawMicros, c.rate) / 10;
    EXPECT_GE(frames, c.low);
    EXPECT_LE(frames, c.high);
  }
}

TEST(FramePacerTest, AStallIsNotMadeUpWithABurst) {
  FramePacer pacer(kTicks);
  uint64_t now = 0;
  ASSERT_EQ(pacer.MillisecondsToWait(now, 60), 0u);
  now += 500000;  // half a second stuck in one frame
  EXPECT_EQ(pacer.MillisecondsToWait(now, 60), 0u);
  now += 1000;
  EXPECT_GE(pacer.MillisecondsToWait(now, 60), 15u) << "the next frame waits its period";
}

}  // namespace
}  // namespace ws
