/*
 * Checks that the converted copy of a texture reads back exactly what the texture itself gives.
 * One test compares byte-to-float conversion with ToColor; the parameterised one samples a random
 * image through both paths. Its one list of points serves single samples, samples of four and a
 * second round after the image changes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/Texture2D.h"
#include "paint/DecodedTexture.h"
#include "paint/PaintBlend.h"

namespace ws {
namespace {

// Compares bit patterns because == would call two identical NaNs different and let 0 and -0 pass
// as the same.
bool SameBits(const Color& a, const Color& b) {
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  return true;
}

TEST(DecodedTextureTest, UnpackIsToColorForEveryByte) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<uint8_t>(v);
    // Green falls while red and blue climb and alpha goes at half speed, so a mixed-up green or
    // alpha shows: v = 200 gives 200, 55, 200, 100.
    const Color32 c{b, static_cast<uint8_t>(255 - v), b, static_cast<uint8_t>(v / 2)};
    ASSERT_TRUE(SameBits(PaintBlend::Unpack(c), ToColor(c))) << v;
  }
}

struct SampleCase {
  const char* name;
  FilterMode filter;
  TextureWrapMode wrap;
};

class DecodedSampleTest : public ::testing::TestWithParam<SampleCase> {};

// The brush and pattern passes sample the converted copy: every sample must be the texture's own, bit for bit,
// inside, on texel centres and edges, far outside, and at values that are no number.
TEST_P(DecodedSampleTest, SamplesAsTheTextureDoes) {
  const SampleCase c = GetParam();
  // The sides differ and neither is a power of two, so swapped axes or wrapping by bit mask would
  // show.
  Texture2D image(13, 6);
  std::mt19937 rng(7);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 13; ++x)
      image.SetPixel32(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                              static_cast<uint8_t>(rng())});
  image.filterMode = c.filter;
  image.wrapMode = c.wrap;
  image.Apply();
  DecodedTexture decoded;
  decoded.Use(image);
  std::vector<Vector2> at = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-0.01f, 1.02f}, {7.3f, -4.9f}, {1e9f, -1e9f},
                             {std::numeric_limits<float>::quiet_NaN(), 0.5f}, {0.5f, std::numeric_limits<float>::infinity()}};
  // Half-texel steps: even x falls on a column edge, odd x on a centre. x = 3 gives u = 1.5 / 13
  // and v = 1.5 / 6, the middle of texel (1, 1).
  for (int x = 0; x <= 26; ++x) at.emplace_back(static_cast<float>(x) / 26.0f, static_cast<float>(x % 7) / 12.0f);
  std::uniform_real_distribution<float> anywhere(-2.0f, 3.0f);
  for (int i = 0; i < 2000; ++i) at.emplace_back(anywhere(rng), anywhere(rng));
  for (const Vector2& uv : at) ASSERT_TRUE(SameBits(decoded.Sample(uv.x, uv.y), image.Sample(uv.x, uv.y))) << uv.x << ", " << uv.y;
  // Four points at once, near and far ones side by side, give each point's own sample.
  for (size_t i = 0; i + 4 <= at.size(); ++i) {
    // The window slides by one point, so points away from the list's ends pass through all four
    // lanes.
    const TexelLanes::Color4 four = decoded.Sample(TexelLanes::F4{at[i].x, at[i + 1].x, at[i + 2].x, at[i + 3].x},
                                                   TexelLanes::F4{at[i].y, at[i + 1].y, at[i + 2].y, at[i + 3].y});
    for (int k = 0; k < 4; ++k) {
      const Vector2 uv = at[i + static_cast<size_t>(k)];
      ASSERT_TRUE(SameBits(Color(four.r[k], four.g[k], four.b[k], four.a[k]), image.Sample(uv.x, uv.y)))
          << uv.x << ", " << uv.y;
    }
  }
  // A changed image is converted again.
  image.SetPixel32(3, 2, {1, 2, 3, 4});
  image.Apply();
  // This is the same object as before, so its address alone can't tell Use that the texels are
  // new.
  decoded.Use(image);
  for (const Vector2& uv : at) ASSERT_TRUE(SameBits(decoded.Sample(uv.x, uv.y), image.Sample(uv.x, uv.y))) << uv.x << ", " << uv.y;
}

INSTANTIATE_TEST_SUITE_P(Modes, DecodedSampleTest,
                         ::testing::Values(SampleCase{"BilinearRepeat", FilterMode::Bilinear, TextureWrapMode::Repeat},
                                           SampleCase{"BilinearClamp", FilterMode::Bilinear, TextureWrapMode::Clamp},
                                           SampleCase{"PointRepeat", FilterMode::Point, TextureWrapMode::Repeat},
                                           SampleCase{"PointClamp", FilterMode::Point, TextureWrapMode::Clamp}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
