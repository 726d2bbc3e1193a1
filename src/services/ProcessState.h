#pragma once
// Every value the game keeps for the whole process, back to how a new process
// has it: the player record, the settings flags, time, the random generator,
// input, the single instances, the tweens, the touch gate, the advert and
// remote-value state, the stored-settings and haptics facilities. A new run
// (the game host, the lathe sandbox) and the test fixtures start with it, so
// that one cannot leak into the next.
#include <cstdint>

namespace ws {

class ProcessState {
 public:
  static constexpr uint64_t kDefaultSeed = 0x5eed;

  // Call between runs, never while a scene is stepping.
  static void Reset(uint64_t seed = kDefaultSeed);
};

}  // namespace ws
