#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/art/GameAssets.h"
#include "content/art/ItemArt.h"
#include "progress/ItemDataCollection.h"

namespace ws {
namespace {

// Alpha of texel (x, y), 0..255.
int A(const Texture2D& t, int x, int y) { return t.Pixels()[static_cast<size_t>(y * t.width() + x)].a; }

// How far the strip of texels across the tile's left/right (or top/bottom) edge is
// from the closest strip of the same width inside the tile: the mean alpha
// difference, 0..255. A tile that continues across its edge repeats there what
// it shows inside; a seam shows something found nowhere inside.
double SeamMismatch(const Texture2D& t, bool rows) {
  constexpr int kHalf = 8;
  const int n = t.width();
  auto at = [&](int along, int across) { return rows ? A(t, across, along) : A(t, along, across); };
  double best = 1e9;
  for (int start = 0; start + 2 * kHalf <= n; ++start) {
    long sum = 0;
    for (int j = 0; j < 2 * kHalf; ++j)
      for (int k = 0; k < n; ++k) sum += std::abs(at((n - kHalf + j) % n, k) - at(start + j, k));
    best = std::min(best, static_cast<double>(sum) / (2 * kHalf * n));
  }
  return best;
}

class PatternTileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PatternTileTest, TilesWithoutASeam) {
  const auto tile = ItemArt::MakePattern(GetParam());
  ASSERT_TRUE(tile);
  const int n = tile->width();
  ASSERT_EQ(tile->height(), n);
  EXPECT_EQ(tile->wrapMode, TextureWrapMode::Repeat) << "sampling blends across the tile's edge";
  for (bool rows : {false, true})
    EXPECT_LT(SeamMismatch(*tile, rows), 12.0) << (rows ? "top/bottom" : "left/right");
  // A motif, not a flat fill.
  int covered = 0;
  for (const Color32& p : tile->Pixels()) covered += p.a > 127;
  EXPECT_GT(covered, n * n / 10);
  EXPECT_LT(covered, n * n * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Motifs, PatternTileTest, ::testing::ValuesIn(ItemArt::PatternNames()),
                         [](const auto& info) { return info.param; });

class DecalArtTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DecalArtTest, AStickerWithAnInkRimInsideItsSquare) {
  const auto decal = ItemArt::MakeDecal(GetParam());
  ASSERT_TRUE(decal);
  const int n = decal->width();
  // The brush takes the whole texture: a shape touching the border would be cut on the piece.
  for (int k = 0; k < n; ++k)
    for (int edge : {0, n - 1}) {
      EXPECT_EQ(A(*decal, k, edge), 0) << k;
      EXPECT_EQ(A(*decal, edge, k), 0) << k;
    }
  int opaque = 0, ink = 0;
  const Color32 inkColor = ToColor32(ColorFromHex("#3A2E2A"));
  for (const Color32& p : decal->Pixels()) {
    opaque += p.a == 255;
    ink += p.a == 255 && std::abs(p.r - inkColor.r) < 6 && std::abs(p.g - inkColor.g) < 6 && std::abs(p.b - inkColor.b) < 6;
  }
  EXPECT_GT(opaque, n * n / 5) << "big enough to read on a vase";
  EXPECT_GT(ink, 3 * n) << "outlined";
}

INSTANTIATE_TEST_SUITE_P(Motifs, DecalArtTest, ::testing::ValuesIn(ItemArt::DecalNames()),
                         [](const auto& info) { return info.param; });

TEST(ItemArtCatalogueTest, EveryPaintItemOfTheShippedCatalogueHasItsPicture) {
  GameAssets assets(WOODSHOP_ASSETS_DIR, 32, 16);
  const ItemDataCollection c =
      ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", assets);
  EXPECT_EQ(c.itemDataPatterns.size(), 12u);
  EXPECT_EQ(c.itemDataDecals.size(), 16u);
  EXPECT_EQ(c.itemDataColors.size(), 24u);
  EXPECT_EQ(c.itemDataColorPalettes.size(), 3u);
  EXPECT_EQ(c.itemDataColorGradients.size(), 8u);
  for (const auto& p : c.itemDataPatterns) EXPECT_EQ(p.texture, ItemArt::Find(p.id)) << p.id;
  for (const auto& d : c.itemDataDecals) EXPECT_EQ(d.decalSprite.texture, ItemArt::Find(d.id)) << d.id;
}

}  // namespace
}  // namespace ws
