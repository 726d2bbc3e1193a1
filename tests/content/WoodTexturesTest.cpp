/*
 * Checks the generated wood, table and brush textures by reading their pixels back instead of
 * comparing them with stored pictures. Repeatability is tested byte for byte from equal seeds.
 * Seams are judged by the mean colour step between two rows or columns, set against the step
 * between neighbours in the same picture, so a strongly grained texture is allowed a larger jump
 * than a smooth one. The remaining tests measure average colour and brightness on the log's side
 * and alpha on the round shapes.
 */
#include "content/art/WoodTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ws {
namespace {

Vector3 Rgb(const Texture2D& t, int x, int y) { return Vector3(t.GetPixel(x, y)); }

// Averages the RGB distance between texels of two rows at the same x. Alpha is dropped by Rgb and
// does not count towards the difference.
float RowDiff(const Texture2D& t, int a, int b) {
  float sum = 0;
  for (int x = 0; x < t.width(); ++x) sum += glm::length(Rgb(t, x, a) - Rgb(t, x, b));
  return sum / t.width();
}
float ColDiff(const Texture2D& t, int a, int b) {
  float sum = 0;
  for (int y = 0; y < t.height(); ++y) sum += glm::length(Rgb(t, a, y) - Rgb(t, b, y));
  return sum / t.height();
}

bool SameBytes(const Texture2D& a, const Texture2D& b) {
  return a.width() == b.width() && std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

// A tile repeats when the step across its edge is no bigger than an ordinary step inside.
void ExpectTileable(const Texture2D& t) {
  // One index serves for the last column and the last row, so the texture has to be square. The
  // larger step at either edge sets the limit: with inner steps of 0.02 and 0.03, the wrap may be
  // up to 2.5 * 0.03 + 0.01 = 0.085. The added 0.01 keeps a nearly flat tile from being held to a
  // limit of almost zero.
  const int last = t.width() - 1;
  EXPECT_LE(ColDiff(t, 0, last), 2.5f * std::max(ColDiff(t, 0, 1), ColDiff(t, last - 1, last)) + 0.01f) << t.name;
  EXPECT_LE(RowDiff(t, 0, last), 2.5f * std::max(RowDiff(t, 0, 1), RowDiff(t, last - 1, last)) + 0.01f) << t.name;
}

// Listed by hand, so a new style is covered by the loops below once it is added here.
const TableStyle kStyles[] = {TableStyle::LightPlanks, TableStyle::DarkPlanks, TableStyle::Workbench,
                              TableStyle::Painted,     TableStyle::Plywood,    TableStyle::Marble,
                              TableStyle::CherryPlanks, TableStyle::Tiles};

TEST(WoodTextures, SameSeedGivesSameBytesAndAnotherSeedAnotherPicture) {
  const auto& oak = *WoodTextures::FindWood("oak");
  EXPECT_TRUE(SameBytes(WoodTextures::Log(oak, 5, 64), WoodTextures::Log(oak, 5, 64)));
  EXPECT_FALSE(SameBytes(WoodTextures::Log(oak, 5, 64), WoodTextures::Log(oak, 6, 64)));
  for (TableStyle s : kStyles) EXPECT_TRUE(SameBytes(WoodTextures::Table(s, 9, 48), WoodTextures::Table(s, 9, 48)));
  EXPECT_TRUE(SameBytes(WoodTextures::Bark(3, 48), WoodTextures::Bark(3, 48)));
}

TEST(WoodTextures, LogSidesKeepTheirWoodColourWithDarkerGrainLines) {
  ASSERT_EQ(WoodTextures::Woods().size(), 6u);
  for (const auto& wood : WoodTextures::Woods()) {
    const Texture2D t = WoodTextures::Log(wood, 11, 128);
    // Restricts the measurement to the part of the texture that holds the log's side. The cast
    // rounds down, which leaves out a row that the side covers partly.
    const int rows = static_cast<int>(WoodTextures::kSideV * 128);
    Vector3 sum(0);
    std::vector<float> luma;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 128; ++x) {
        sum += Rgb(t, x, y);
        luma.push_back(glm::dot(Rgb(t, x, y), Vector3(0.3f, 0.59f, 0.11f)));
      }
    const Vector3 mean = sum / float(rows * 128);
    EXPECT_NEAR(mean.r, wood.color.r, 2.5f / 255) << wood.name;
    EXPECT_NEAR(mean.g, wood.color.g, 2.5f / 255) << wood.name;
    EXPECT_NEAR(mean.b, wood.color.b, 2.5f / 255) << wood.name;
    // The darkest texels (the latewood lines) sit some 10-20 % under the mean.
    std::sort(luma.begin(), luma.end());
    const float meanLuma = glm::dot(mean, Vector3(0.3f, 0.59f, 0.11f));
    // Takes the value a fiftieth of the way up the sorted list, the darkest 2 %, so that a single
    // stray texel does not decide the result. Dividing by the mean makes the same bounds usable
    // for pale and dark woods.
    const float dark = luma[luma.size() / 50] / meanLuma;
    EXPECT_GT(dark, 0.70f) << wood.name;
    EXPECT_LT(dark, 0.93f) << wood.name;
  }
}

TEST(WoodTextures, LogSideHasNoSeamWhereTheMeshWrapsRound) {
  // At 160 texels the side ends exactly at row 128: rows 0 and 127 meet at the seam.
  const Texture2D t = WoodTextures::Log(*WoodTextures::FindWood("walnut"), 4, 160);
  EXPECT_LE(RowDiff(t, 0, 127), 2.0f * RowDiff(t, 0, 1) + 0.01f);
}

TEST(WoodTextures, TablesBoardsAndBarkTile) {
  for (TableStyle s : kStyles) ExpectTileable(WoodTextures::Table(s, 2, 128));
  for (const auto& w : WoodTextures::Woods()) ExpectTileable(WoodTextures::Board(w, 2, 128));
  ExpectTileable(WoodTextures::Bark(2, 128));
}

TEST(WoodTextures, BrushDotFallsOffRoundToNothing) {
  const Texture2D dot = WoodTextures::BrushDot(64);
  EXPECT_GT(dot.GetPixel(32, 32).a, 0.98f);
  EXPECT_EQ(dot.GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(dot.GetPixel(32, 0).a, 0.0f);
  // Starts above any possible alpha so that the first texel passes; from there outwards alpha may
  // stay level or fall, but not rise.
  float last = 2;
  for (int x = 32; x < 64; ++x) {
    const Color c = dot.GetPixel(x, 32);
    EXPECT_LE(c.a, last);
    EXPECT_EQ(c.r, 1.0f);
    last = c.a;
  }
  // Round: the same radius gives the same alpha in every direction.
  EXPECT_NEAR(dot.GetPixel(32 + 20, 32).a, dot.GetPixel(32, 31 - 20).a, 1.0f / 255);
}

TEST(WoodTextures, EndGrainIsADiscOnTransparent) {
  const Texture2D t = WoodTextures::EndGrain(*WoodTextures::FindWood("cherry"), 1, 64);
  EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(t.GetPixel(63, 63).a, 0.0f);
  EXPECT_GT(t.GetPixel(32, 32).a, 0.99f);
}

}  // namespace
}  // namespace ws
