#pragma once
// The engine's shared random source: one seeded generator for the whole game,
// so a seed and a script reproduce a run exactly.
#include <cstdint>

namespace ws {

class Random {
 public:
  // Reseeds the shared generator (the --seed option, tests).
  static void InitState(uint64_t seed);
  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();
  // Raw 32 bits.
  static uint32_t Next();
};

}  // namespace ws
