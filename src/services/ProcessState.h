#pragma once
// Every value the game keeps for the whole process back to how a new process
// has it (each registers its reset where it is declared, engine/ProcessValues),
// then the random generator seeded for the run. A new run (the game host, the
// lathe sandbox, the built-in players) and the test fixtures start with it, so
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
