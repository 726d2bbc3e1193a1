#pragma once
// Four texels worked on at once, each lane with the very IEEE operations the
// scalar code does, in the same order, so four lanes give the bytes of four
// scalar texels. The vectors are the compiler's own (GCC and Clang): SSE on a
// desktop, NEON on a phone, WebAssembly SIMD where a web build enables it, and
// plain scalar code on any target without vectors, all with the same results.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Math.h"

namespace ws::TexelLanes {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

// Packed texels hold r in the lowest byte: Color32's bytes read as one little-endian word.
static_assert(std::endian::native == std::endian::little && sizeof(Color32) == 4);

// Four colours, a lane each.
struct Color4 {
  F4 r, g, b, a;
};

inline F4 Splat(float v) { return F4{v, v, v, v}; }
inline F4 Load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }

// Four records of four floats, a vector each, turned into lanes: field j of record i in lane i of result j.
inline std::array<F4, 4> Transpose(F4 c0, F4 c1, F4 c2, F4 c3) {
#if defined(__SSE2__)
  __m128 r = c0, g = c1, b = c2, a = c3;
  _MM_TRANSPOSE4_PS(r, g, b, a);
  return {r, g, b, a};
#else
  return {F4{c0[0], c1[0], c2[0], c3[0]}, F4{c0[1], c1[1], c2[1], c3[1]}, F4{c0[2], c1[2], c2[2], c3[2]},
          F4{c0[3], c1[3], c2[3], c3[3]}};
#endif
}

// Lanes of `mask` (all bits set where a comparison held) take `yes`, the others `no`.
inline F4 Select(I4 mask, F4 yes, F4 no) { return mask ? yes : no; }
inline U4 Select(I4 mask, U4 yes, U4 no) { return mask ? yes : no; }
// Whether every lane of `mask` is set; whether none is.
inline int Bits(I4 mask) {
#if defined(__SSE2__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(mask));
#else
  return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}
inline bool All(I4 mask) { return Bits(mask) == 0xf; }
inline bool None(I4 mask) { return Bits(mask) == 0; }

// glm::min and glm::max lane by lane, NaN and signed zero included.
inline F4 Min(F4 x, F4 y) { return y < x ? y : x; }
inline F4 Max(F4 x, F4 y) { return x < y ? y : x; }

inline U4 LoadTexels(const Color32* p) {
  U4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreTexels(Color32* p, U4 v) { std::memcpy(p, &v, sizeof v); }

// ToColor of each texel: byte / 255 as the division rounds it, without dividing. 1/255 split in
// two: byte * kHigh is exact (9 significant bits times 8), so the one rounding of the sum lands
// on the quotient for every byte (a test checks all 256).
inline Color4 Unpack(U4 texels) {
  constexpr float kHigh = 0x1.01p-8f, kLow = 0x1.010102p-24f;
  const auto channel = [&](int shift) {
    const F4 v = __builtin_convertvector(reinterpret_cast<I4>((texels >> shift) & 0xffu), F4);
    return v * Splat(kHigh) + v * Splat(kLow);
  };
  return {channel(0), channel(8), channel(16), channel(24)};
}

// ToColor32 of each lane: clamped, scaled, rounded half up by truncation.
inline U4 Pack(const Color4& c) {
  const auto channel = [](F4 v) {
    const F4 scaled = Min(Max(v, Splat(0.0f)), Splat(1.0f)) * Splat(255.0f) + Splat(0.5f);
    return reinterpret_cast<U4>(__builtin_convertvector(scaled, I4)) & 0xffu;
  };
  return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

}  // namespace ws::TexelLanes
