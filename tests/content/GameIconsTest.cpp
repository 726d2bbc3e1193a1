#include "content/art/GameIcons.h"

#include <gtest/gtest.h>

#include <set>

#include "content/art/GameAssets.h"
#include "progress/ItemDataCollection.h"

#include <filesystem>

#include "woodturning/ChiselLibrary.h"

namespace ws {
namespace {

struct Census {
  int covered = 0;
  int ink = 0;
};

Census Count(const Texture2D& t) {
  Census c;
  const Color32 ink = ToColor32(GameIcons::Ink());
  for (const auto& p : t.Pixels()) {
    if (p.a > 0) ++c.covered;
    if (p.a == 255 && p.r == ink.r && p.g == ink.g && p.b == ink.b) ++c.ink;
  }
  return c;
}

TEST(GameIcons, EverySimpleIconIsAnInkOutlinedShapeInsideItsFrame) {
  for (int k = 0; k <= static_cast<int>(IconKind::Shop); ++k) {
    const Texture2D t = GameIcons::Icon(static_cast<IconKind>(k), 96);
    const Census c = Count(t);
    EXPECT_GT(c.covered, 96 * 96 / 5) << k;
    EXPECT_GT(c.ink, 96 * 2) << k;
    EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f) << k;
    EXPECT_EQ(t.GetPixel(95, 95).a, 0.0f) << k;
  }
}

TEST(GameIcons, TargetSilhouetteIsTheProfileMirroredAboutTheAxis) {
  // A cylinder with a narrow neck on its right half.
  const std::vector<Vector2> profile = {{-3.75f, 0}, {-3.75f, -0.8f}, {0, -0.8f}, {0, -0.4f},
                                        {3.75f, -0.4f}, {3.75f, 0}};
  const Texture2D up = GameIcons::Target(profile, ColorFromHex("#E8C48F"), 64, 128, true);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_NEAR(up.GetPixel(x, y).a, up.GetPixel(63 - x, y).a, 0.02f) << x << "," << y;
  // Standing on its left end: wide below, narrow above.
  auto width = [&](int y) {
    int n = 0;
    for (int x = 0; x < 64; ++x) n += up.GetPixel(x, y).a > 0.5f;
    return n;
  };
  EXPECT_GT(width(40), width(90) + 10);
  // Wood coloured inside, ink on the rim.
  const Color mid = up.GetPixel(32, 40);
  EXPECT_GT(mid.r, mid.b + 0.15f);
  EXPECT_GT(Count(up).ink, 100);
  // The same piece lying down is as wide as it is long in the other axis.
  const Texture2D flat = GameIcons::Target(profile, ColorFromHex("#E8C48F"), 128, 64, false);
  EXPECT_NEAR(flat.GetPixel(40, 32).a, 1.0f, 1e-3f);
  EXPECT_EQ(GameIcons::Target({}, Color(1), 16, 16).GetPixel(8, 8).a, 0.0f);
}

TEST(GameIcons, ChiselIconsDrawEveryChiselOfTheData) {
  const std::filesystem::path file = std::filesystem::path(WOODSHOP_ASSETS_DIR) / "chisels.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no chisel data";
  const auto lib = ChiselLibrary::Load(file);
  ASSERT_GT(lib.GetCount(), 0);
  for (const auto& d : lib.definitions()) {
    const Texture2D t = GameIcons::Chisel(d.blades, 96);
    const Census c = Count(t);
    EXPECT_GT(c.covered, 96 * 96 / 12) << d.id;
    EXPECT_GT(c.ink, 96) << d.id;
  }
}

// The shop shows every board and laser of the catalogue with a picture of its
// own: a board as a tile of its wood, a laser as its head with its beam.
TEST(GameIcons, EveryBoardAndLaserOfTheCatalogueHasAPictureOfItsOwn) {
  GameAssets assets(WOODSHOP_ASSETS_DIR, 32, 96);
  ItemDataCollection::LoadReport report;
  const auto catalogue =
      ItemDataCollection::Load(std::filesystem::path(WOODSHOP_ASSETS_DIR) / "catalogue.json", assets, &report);
  ASSERT_FALSE(catalogue.itemDataLasers.empty());
  ASSERT_FALSE(catalogue.itemDataWoodBoards.empty());
  const auto cog = assets.skins().Icon(IconKind::Settings);
  std::set<const Texture*> pictures;
  auto check = [&](const std::string& id, const Sprite& icon) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(icon.texture);
    EXPECT_NE(icon.texture.get(), cog.get()) << "not the stand-in cog";
    const Census c = Count(*icon.texture);
    EXPECT_GT(c.covered, 96 * 96 / 4);
    EXPECT_GT(c.ink, 96) << "outlined in ink";
    pictures.insert(icon.texture.get());
  };
  for (const auto& laser : catalogue.itemDataLasers) check(laser.id, laser.iconSprite);
  for (const auto& board : catalogue.itemDataWoodBoards) check(board.id, board.iconSprite);
  EXPECT_EQ(pictures.size(), catalogue.itemDataLasers.size() + catalogue.itemDataWoodBoards.size());
}

}  // namespace
}  // namespace ws
