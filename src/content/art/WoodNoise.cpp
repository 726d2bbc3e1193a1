/*
 * Turns integer lattice points into repeatable pseudo-random numbers and blends them into smooth
 * noise. Value hashes the corners round a point and interpolates between them; Fbm sums Value over
 * reseeded, ever finer layers. The seed is the only state and nothing changes it, so results do
 * not depend on the order of calls.
 */
#include "content/art/WoodNoise.h"

#include <cmath>

namespace ws {

namespace {

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// The % operator keeps the sign of i, so negative cells are shifted up: -1 with period 7 becomes
// 6. A period of 0 or less means no wrapping.
int Wrap(int i, int period) {
  if (period <= 0) return i;
  const int r = i % period;
  return r < 0 ? r + period : r;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float WoodNoise::Hash(int x, int y, int z) const {
  uint32_t h = Mix(seed_ ^ 0x9e3779b9u);
  h = Mix(h ^ static_cast<uint32_t>(x) * 0x85ebca6bu);
  h = Mix(h ^ static_cast<uint32_t>(y) * 0xc2b2ae35u);
  h = Mix(h ^ static_cast<uint32_t>(z) * 0x27d4eb2fu);
  // A float holds 24 bits exactly, so the largest result, 16777215 / 16777216, stays below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float WoodNoise::Value(float x, float y, int periodX, int periodY) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Fade(x - fx), ty = Fade(y - fy);
  // The far corner is wrapped too, so the last cell of a period blends back into corner 0.
  const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
  const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
  const float a = Lerp(Hash(x0, y0), Hash(x1, y0), tx);
  const float b = Lerp(Hash(x0, y1), Hash(x1, y1), tx);
  return Lerp(a, b, ty) * 2 - 1;
}

float WoodNoise::Value(float x, float y, float z) const {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const float tx = Fade(x - fx), ty = Fade(y - fy), tz = Fade(z - fz);
  auto plane = [&](int k) {
    const float a = Lerp(Hash(ix, iy, k), Hash(ix + 1, iy, k), tx);
    const float b = Lerp(Hash(ix, iy + 1, k), Hash(ix + 1, iy + 1, k), tx);
    return Lerp(a, b, ty);
  };
  return Lerp(plane(iz), plane(iz + 1), tz) * 2 - 1;
}

float WoodNoise::Fbm(float x, float y, int octaves, int periodX, int periodY) const {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // A seed per octave keeps the layers from lining up at shared lattice points such as the
    // origin.
    const WoodNoise layer(seed_ + 0x632be5abu * static_cast<uint32_t>(o + 1));
    sum += amplitude * layer.Value(x, y, periodX, periodY);
    norm += amplitude;
    x *= 2;
    y *= 2;
    periodX *= 2;
    periodY *= 2;
    amplitude *= 0.5f;
  }
  // Dividing by the summed amplitudes (0.75 for two octaves) keeps the range the same for any
  // octave count; zero octaves give 0.
  return norm > 0 ? sum / norm : 0;
}

float WoodNoise::Fbm(float x, float y, float z, int octaves) const {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const WoodNoise layer(seed_ + 0x632be5abu * static_cast<uint32_t>(o + 1));
    sum += amplitude * layer.Value(x, y, z);
    norm += amplitude;
    x *= 2;
    y *= 2;
    z *= 2;
    amplitude *= 0.5f;
  }
  return norm > 0 ? sum / norm : 0;
}

}  // namespace ws
