#pragma once
// Seeded lattice noise for the generated art. A pure function of the seed and
// the coordinates (no shared generator is touched), so a texture comes out
// the same on every run and every platform.
#include <cstdint>

namespace ws {

class WoodNoise {
 public:
  explicit WoodNoise(uint32_t seed) : seed_(seed) {}

  // Hash of a lattice point in [0, 1).
  float Hash(int x, int y, int z = 0) const;
  // Smooth value noise in [-1, 1]. With a period > 0 the noise repeats every
  // `period` lattice cells along that axis (tileable textures).
  float Value(float x, float y, int periodX = 0, int periodY = 0) const;
  float Value(float x, float y, float z) const;
  // Sum of `octaves` layers, each twice the frequency and half the amplitude;
  // about [-1, 1]. Periods double with the frequency, so tiling holds.
  float Fbm(float x, float y, int octaves, int periodX = 0, int periodY = 0) const;
  float Fbm(float x, float y, float z, int octaves) const;

  uint32_t seed() const { return seed_; }

 private:
  uint32_t seed_;
};

}  // namespace ws
