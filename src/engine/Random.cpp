#include "engine/Random.h"

#include "engine/ProcessValues.h"

namespace ws {
namespace {

// PCG32: small, fast and the same on every platform and standard library.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  void Seed(uint64_t seed) {
    state = 0;
    inc = (seed << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};

Pcg32& Generator() {
  static Pcg32 g;
  return g;
}

// A new process draws from the unseeded generator.
[[maybe_unused]] const bool kRegistered = ProcessValues::Register([] { Generator() = Pcg32{}; });

}  // namespace

void Random::InitState(uint64_t seed) { Generator().Seed(seed); }

uint32_t Random::Next() { return Generator().Next(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  do r = Next(); while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float Random::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace ws
