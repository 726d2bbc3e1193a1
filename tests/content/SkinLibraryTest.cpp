/*
 * Checks that a library of pictures hands out one shared object per name and that its drawing
 * depends on the seed it is built with. A test asks for a picture through a typed getter such as
 * LogTexture, then by plain name through FindTexture, and both must lead to the same object.
 * Separate libraries cannot share objects, so the tests that use two or more of them compare
 * pixels instead.
 */
#include "content/art/SkinLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ws {
namespace {

TEST(SkinLibrary, LogSkinsByIdAreMadeOnceAndShared) {
  SkinLibrary lib(1, 32, 32);
  ASSERT_EQ(SkinLibrary::LogIds().size(), 6u);
  EXPECT_EQ(SkinLibrary::LogIds().front(), "log_pine");
  auto pine = lib.LogTexture("log_pine");
  ASSERT_TRUE(pine);
  // This compares pointers, so a library that drew an equal picture afresh on the second request
  // would fail here.
  EXPECT_EQ(lib.LogTexture("log_pine"), pine);
  EXPECT_EQ(lib.FindTexture("log_pine"), pine);
  EXPECT_EQ(*lib.LogColor("log_walnut"), ColorFromHex("#7A5232"));
  auto material = lib.LogMaterial("log_pine");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shaderName, "Woodshop/Log");
  EXPECT_EQ(material->mainTexture(), pine.get());
  EXPECT_EQ(lib.LogMaterial("log_pine"), material);
  // The log material and the peel material must both point at the one log texture, so the peel
  // shows the same wood as the piece it comes from.
  EXPECT_EQ(lib.PeelMaterial("log_pine")->mainTexture(), pine.get());
  EXPECT_TRUE(lib.LogIcon("log_oak"));
  EXPECT_EQ(lib.FindTexture("log_oak_icon"), lib.LogIcon("log_oak"));
}

TEST(SkinLibrary, UnknownIdsFindNothing) {
  SkinLibrary lib(1, 32, 32);
  // Mostly near misses: a capital letter, a prefix with nothing after it, a name without its
  // prefix, an icon suffix on an unknown stem. A lookup that ignored case or looked at the prefix
  // alone would find something for some of them.
  for (const char* id : {"log_Pine", "log_", "pine", "table_8", "table_", "Table_1", "", "icon_", "x_icon"}) {
    EXPECT_FALSE(lib.FindTexture(id)) << id;
    EXPECT_FALSE(lib.LogTexture(id)) << id;
    EXPECT_FALSE(lib.TableTexture(id)) << id;
  }
  EXPECT_FALSE(lib.LogMaterial("log_teak"));
  EXPECT_FALSE(lib.LogColor("table_1"));
}

TEST(SkinLibrary, TablesBoardsAndIconsByName) {
  SkinLibrary lib(1, 32, 32);
  ASSERT_GE(SkinLibrary::TableIds().size(), 6u);
  EXPECT_EQ(SkinLibrary::TableStyleOf("table_1"), TableStyle::LightPlanks);
  for (const auto& id : SkinLibrary::TableIds()) {
    ASSERT_TRUE(lib.TableTexture(id)) << id;
    EXPECT_EQ(lib.TableTexture(id)->wrapMode, TextureWrapMode::Repeat);
    // An icon's name is the id plus a suffix, so "table_1_icon" must give the very object that
    // TableIcon("table_1") returns.
    EXPECT_EQ(lib.FindTexture(id + "_icon"), lib.TableIcon(id));
  }
  for (const char* name : {"bark", "brush_dot", "board_oak", "end_grain_maple", "icon_coin", "icon_star", "icon_lock",
                           "icon_play_advert", "icon_settings", "icon_home", "icon_reset", "icon_check",
                           "icon_calendar"})
    EXPECT_TRUE(lib.FindTexture(name)) << name;
  const std::vector<std::vector<Vector2>> blades = {{{-0.2f, 0.8f}, {0.2f, 0.8f}, {0.2f, 3}, {-0.2f, 3}}};
  auto icon = lib.ChiselIcon("chisel_sqr_big", blades);
  // The name is "chisel_", the id and "_icon" put together, and the id already begins with
  // "chisel_", hence the doubled word.
  EXPECT_EQ(lib.FindTexture("chisel_chisel_sqr_big_icon"), icon);
}

TEST(SkinLibrary, SameSeedSamePicturesAcrossLibraries) {
  SkinLibrary a(7, 32, 32), b(7, 32, 32), c(8, 32, 32);
  const auto pa = a.LogTexture("log_cherry")->Pixels(), pb = b.LogTexture("log_cherry")->Pixels();
  EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin()));
  const auto pc = c.LogTexture("log_cherry")->Pixels();
  // A different seed must change the picture; without this check, a library that ignored its seed
  // would pass the comparison above.
  EXPECT_FALSE(std::equal(pa.begin(), pa.end(), pc.begin()));
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

TEST(SkinLibraryPrewarmTest, WorkerThreadsMakeTheSamePictures) {
  SkinLibrary lazy(7, 32, 16), warm(7, 32, 16);
  // Both libraries have equal arguments and one is prewarmed, so a difference in pixels can come
  // only from the way the pictures were made.
  warm.Prewarm();
  for (const auto& id : SkinLibrary::LogIds()) {
    const auto a = lazy.LogTexture(id), b = warm.LogTexture(id);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::equal(a->Pixels().begin(), a->Pixels().end(), b->Pixels().begin(), b->Pixels().end())) << id;
  }
  for (const auto& id : SkinLibrary::TableIds())
  {
    const auto a = lazy.TableTexture(id), b = warm.TableTexture(id);
    EXPECT_TRUE(std::equal(a->Pixels().begin(), a->Pixels().end(), b->Pixels().begin(), b->Pixels().end())) << id;
  }
}

}  // namespace
}  // namespace ws
