// The four-texel path gives the bytes of the scalar one: unpacking every byte,
// packing across every rounding edge, and laying paint over paint with lanes
// that leave, hide and blend side by side.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "paint/PaintBlend.h"
#include "paint/TexelLanes.h"

namespace ws {
namespace {

using namespace TexelLanes;

U4 Packed(const std::array<Color32, 4>& texels) {
  U4 v;
  std::memcpy(&v, texels.data(), sizeof v);
  return v;
}
std::array<Color32, 4> Texels(U4 v) {
  std::array<Color32, 4> t;
  std::memcpy(t.data(), &v, sizeof v);
  return t;
}

TEST(TexelLanesTest, UnpackIsToColorForEveryByteInEveryChannel) {
  for (int v = 0; v < 256; ++v) {
    std::array<Color32, 4> texels;
    for (int i = 0; i < 4; ++i) {
      const auto b = [&](int k) { return static_cast<uint8_t>((v + 64 * k + 17 * i) & 255); };
      texels[static_cast<size_t>(i)] = {b(0), b(1), b(2), b(3)};
    }
    const Color4 lanes = Unpack(Packed(texels));
    for (int i = 0; i < 4; ++i) {
      const Color want = ToColor(texels[static_cast<size_t>(i)]);
      const Color got(lanes.r[i], lanes.g[i], lanes.b[i], lanes.a[i]);
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(std::bit_cast<uint32_t>(got[c]), std::bit_cast<uint32_t>(want[c])) << "byte " << v << " lane " << i;
    }
  }
}

// Values on, just below and just above every edge where a byte turns over, and outside [0, 1].
std::vector<float> EdgeValues() {
  std::vector<float> v{-1e30f, -1, -0.0f, 0, 1e-40f, 1, 1.0000001f, 2, 1e30f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (int k = 0; k <= 256; ++k) {
    const float edge = (static_cast<float>(k) - 0.5f) / 255.0f;
    v.push_back(edge);
    v.push_back(std::nextafter(edge, 0.0f));
    v.push_back(std::nextafter(edge, 2.0f));
  }
  return v;
}

TEST(TexelLanesTest, PackIsToColor32AcrossEveryRoundingEdge) {
  const std::vector<float> values = EdgeValues();
  for (size_t i = 0; i + 4 <= values.size(); ++i) {
    const F4 lane{values[i], values[i + 1], values[i + 2], values[i + 3]};
    // Each channel takes the lanes in another order, so no channel borrows another's result.
    const std::array<Color32, 4> got = Texels(Pack({lane, F4{lane[1], lane[2], lane[3], lane[0]}, lane * 0.5f, 1 - lane}));
    for (int k = 0; k < 4; ++k) {
      const Color want(lane[k], lane[(k + 1) % 4], lane[k] * 0.5f, 1 - lane[k]);
      ASSERT_EQ(got[static_cast<size_t>(k)], ToColor32(want)) << "value " << lane[k];
    }
  }
}

// Paint alphas for every way a lane can go: nothing laid (0, below 0, no number), a trace, a
// blend, the alphas just short of and at 1, and past it.
const std::array<float, 12> kAlphas{0.0f, -0.25f, std::numeric_limits<float>::quiet_NaN(), 1e-30f, 0.002f, 0.3f,
                                    0.5f,  0.75f,  0.99999994f,                             1.0f,  1.0f,  1.7f};

TEST(LayOverLanesTest, EveryLaneIsTheScalarLayOverWhateverItsNeighboursDo) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, static_cast<int>(kAlphas.size()) - 1);
  std::uniform_real_distribution<float> unit(0, 1);
  const std::array<uint8_t, 5> underAlphas{0, 255, 255, 1, 128};
  int blended = 0;
  for (int round = 0; round < 20000; ++round) {
    std::array<Color, 4> src;
    std::array<Color32, 4> dst;
    // Most rounds keep all four lanes of one kind, so the shortcuts for whole groups run too.
    const bool alike = round % 3 == 0;
    const float shared = kAlphas[static_cast<size_t>(pick(rng))];
    for (size_t i = 0; i < 4; ++i) {
      const float alpha = alike ? shared : kAlphas[static_cast<size_t>(pick(rng))];
      src[i] = Color(unit(rng), unit(rng) * 1.2f, unit(rng), alpha == 0.3f ? unit(rng) : alpha);
      dst[i] = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                alike ? underAlphas[static_cast<size_t>(round % 5)] : static_cast<uint8_t>(byte(rng))};
    }
    const Color4 lanes{F4{src[0].r, src[1].r, src[2].r, src[3].r}, F4{src[0].g, src[1].g, src[2].g, src[3].g},
                       F4{src[0].b, src[1].b, src[2].b, src[3].b}, F4{src[0].a, src[1].a, src[2].a, src[3].a}};
    const std::array<Color32, 4> got = Texels(PaintBlend::LayOver(lanes, Packed(dst)));
    for (size_t i = 0; i < 4; ++i) {
      const Color32 want = PaintBlend::LayOver(src[i], dst[i]);
      ASSERT_EQ(got[i], want) << "round " << round << " lane " << i << " alpha " << src[i].a << " under alpha "
                              << int(dst[i].a);
      blended += src[i].a > 0 && src[i].a < 1 && dst[i].a > 0;
    }
  }
  EXPECT_GT(blended, 10000) << "the blend itself must be checked, not only the shortcuts";
}

}  // namespace
}  // namespace ws
