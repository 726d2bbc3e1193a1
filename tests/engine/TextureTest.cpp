/*
 * Pins down how images kept in main memory behave: which texels reads and writes reach, when the
 * version number moves, and what a copy, move or reuse leaves behind. A pixel write changes the
 * texels at once, but the version moves on Apply or MarkChanged, so a cached copy can tell when it
 * is stale. RenderTexture::active is shared by all tests here, so one that sets it must clear it
 * or let the target's destruction do so. Textures from a pool are handed back by pointer and may
 * come out again for a request of equal size and depth.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/RenderTexture.h"
#include "engine/RenderTexturePool.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// What a GPU copy made at some version must send to catch up: the union of the
// partial changes since, or the whole image once a change was whole or forgotten.
TEST(TextureChangeTest, ChangedSinceUnitesThePartialChangesAfterAVersion) {
  Texture2D t(64, 32);
  // An absent result compares as false, so a check that expects a rectangle also fails when the
  // answer is the whole image. An all-zero rectangle stands for no change.
  const auto same = [](std::optional<RectInt> r, RectInt e) {
    return r && r->x == e.x && r->y == e.y && r->width == e.width && r->height == e.height;
  };
  const uint64_t v0 = t.Version();
  EXPECT_TRUE(same(t.ChangedSince(v0), {})) << "nothing changed";
  t.MarkChanged(RectInt{4, 5, 3, 2});
  const uint64_t v1 = t.Version();
  t.MarkChanged(RectInt{60, 30, 10, 10});  // clipped to the image
  EXPECT_TRUE(same(t.ChangedSince(v1), {60, 30, 4, 2}));
  // The union runs from x 4 to 64 and from y 5 to 32, hence 60 by 27.
  EXPECT_TRUE(same(t.ChangedSince(v0), {4, 5, 60, 27})) << "both changes";
  const uint64_t v2 = t.Version();
  t.MarkChanged(RectInt{70, 0, 5, 5});
  EXPECT_EQ(t.Version(), v2) << "a change outside the image changes nothing";

  // Older than the remembered changes: the whole image.
  for (int i = 0; i < 12; ++i) t.MarkChanged(RectInt{i, 0, 1, 1});
  // Fourteen changes were made since v0, the two above and these twelve, which is more than the
  // history holds.
  EXPECT_FALSE(t.ChangedSince(v0));
  const uint64_t v3 = t.Version();
  t.MarkChanged(RectInt{20, 20, 2, 2});
  EXPECT_TRUE(same(t.ChangedSince(v3), {20, 20, 2, 2})) << "the latest are still known";

  t.Apply();
  EXPECT_FALSE(t.ChangedSince(v3)) << "a whole change";
  const uint64_t v4 = t.Version();
  t.MarkChanged(RectInt{1, 1, 1, 1});
  EXPECT_TRUE(same(t.ChangedSince(v4), {1, 1, 1, 1}));

  // A copy (and a texture assigned over) keeps the version but not the changes:
  // a GPU copy of whatever lived at its address must be replaced whole.
  Texture2D copy(t);
  EXPECT_TRUE(same(copy.ChangedSince(copy.Version()), {}));
  // t itself can still answer {1, 1, 1, 1} for v4; the copy has no history, so it asks for the
  // whole image.
  EXPECT_FALSE(copy.ChangedSince(v4));
  Texture2D other(64, 32);
  const uint64_t otherVersion = other.Version();
  other = t;
  EXPECT_FALSE(other.ChangedSince(otherVersion));
  EXPECT_FALSE(other.ChangedSince(v4));
  Texture2D moved(std::move(t));
  EXPECT_FALSE(moved.ChangedSince(v4));
  EXPECT_FALSE(t.ChangedSince(v4)) << "the emptied texture is new";
}

TEST(Texture2DTest, PixelsWrapAndVersion) {
  Texture2D t(4, 2);
  EXPECT_EQ(t.GetPixel32(1, 1), kClear);
  const uint64_t v0 = t.Version();
  t.SetPixel32(0, 0, kRed);
  t.SetPixel32(3, 1, kBlue);
  t.SetPixel32(4, 0, kBlue);   // outside: ignored
  t.SetPixel32(-1, 0, kBlue);  // outside: ignored
  EXPECT_EQ(t.Version(), v0) << "only Apply publishes";
  t.Apply();
  EXPECT_GT(t.Version(), v0);
  EXPECT_EQ(t.GetPixel32(0, 0), kRed);
  // Texels lie row by row, so (3, 1) in a width of 4 is index 7.
  EXPECT_EQ(t.Pixels()[1 * 4 + 3], kBlue) << "rows from the bottom";

  t.wrapMode = TextureWrapMode::Clamp;
  // Clamp pulls (-3, -3) to (0, 0) and (10, 10) to (3, 1); Repeat below takes (-1, -1) to (3, 1)
  // and (4, 2) to (0, 0).
  EXPECT_EQ(t.GetPixel32(-3, -3), kRed);
  EXPECT_EQ(t.GetPixel32(10, 10), kBlue);
  t.wrapMode = TextureWrapMode::Repeat;
  EXPECT_EQ(t.GetPixel32(-1, -1), kBlue);
  EXPECT_EQ(t.GetPixel32(4, 2), kRed);
}

// With two columns the texel centres lie at u 0.25 and 0.75, so 0.5 mixes them equally. At u 0 the
// left neighbour is column 0 again under Clamp, giving 0, but column 1 under Repeat, giving 0.5.
TEST(Texture2DTest, BilinearSampling) {
  Texture2D t(2, 1);
  t.SetPixel32(0, 0, {0, 0, 0, 255});
  t.SetPixel32(1, 0, {255, 255, 255, 255});
  t.wrapMode = TextureWrapMode::Clamp;
  EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0, 1e-5f) << "texel centre";
  EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5f) << "between centres";
  EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0, 1e-5f) << "clamped edge";
  t.wrapMode = TextureWrapMode::Repeat;
  EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-5f) << "repeat blends with the far column";
  t.filterMode = FilterMode::Point;
  // 0.7 of two columns is 1.4, which falls in column 1, the white one.
  EXPECT_EQ(t.Sample(0.7f, 0.5f).r, 1.0f);
  // Both texels are opaque, so an alpha of 1 holds whichever one the huge coordinate lands on.
  EXPECT_EQ(t.GetPixelBilinear(1e30f, -1e30f).a, 1.0f) << "far coordinates stay defined";
}

TEST(Texture2DTest, SetPixelsAndReinitialize) {
  Texture2D t(2, 2);
  const std::vector<Color> colors{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 0)};
  t.SetPixels(colors);
  EXPECT_EQ(t.GetPixel32(0, 1), kBlue);
  EXPECT_EQ(t.GetPixels()[3], Color(1, 1, 1, 0));
  t.Reinitialize(3, 1);
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.Pixels().size(), 3u);
  EXPECT_EQ(Texture2D(0, -4).width(), 1) << "never an empty image";
}

TEST(Texture2DTest, MovingHandsOverTheTexelsWithoutACopy) {
  // Other textures may be alive already, so the final count is compared with this start.
  const int live = Texture::LiveCount();
  Texture2D a(64, 64);
  a.SetPixel32(5, 5, kRed);
  a.Apply();
  const Color32* texels = a.Pixels().data();
  const uint64_t version = a.Version();
  Texture2D b(std::move(a));
  EXPECT_EQ(b.Pixels().data(), texels) << "the same texels, not a copy";
  EXPECT_EQ(b.Version(), version);
  EXPECT_EQ(b.GetPixel32(5, 5), kRed);
  EXPECT_EQ(a.width(), 0);
  EXPECT_TRUE(a.Pixels().empty());
  EXPECT_EQ(a.GetPixel32(0, 0), kClear) << "an emptied texture reads as nothing";
  EXPECT_NE(a.Version(), version) << "no cache takes the emptied one for the old picture";
  Texture2D c(2, 2);
  c = std::move(b);
  EXPECT_EQ(c.Pixels().data(), texels);
  EXPECT_EQ(c.width(), 64);
  EXPECT_EQ(b.height(), 0);
  EXPECT_EQ(Texture::LiveCount(), live + 3) << "each object counts once, moved or not";
}

TEST(Texture2DTest, ReadPixelsFromTheActiveTarget) {
  RenderTexture rt(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) rt.MutablePixels()[y * 4 + x] = Color32(x, y, 7, 255);
  Texture2D t(3, 3);
  RenderTexture::active = nullptr;
  t.ReadPixels({0, 0, 3, 3}, 0, 0);
  EXPECT_EQ(t.GetPixel32(0, 0), kClear) << "no target: nothing read";

  RenderTexture::active = &rt;
  // The source has columns 2 and 3 and rows 1 to 3 to give, and from (1, 0) the destination has
  // room for just that: two by three texels. Source (2, 1) lands on (1, 0) and (3, 3) on (2, 2).
  t.ReadPixels({2, 1, 4, 4}, 1, 0);  // runs past both images: clipped
  RenderTexture::active = nullptr;
  EXPECT_EQ(t.GetPixel32(0, 0), kClear);
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(2, 1, 7, 255));
  EXPECT_EQ(t.GetPixel32(2, 2), Color32(3, 3, 7, 255));
}

TEST(RenderTextureTest, DepthBufferAndActiveCleared) {
  EXPECT_EQ(RenderTexture(8, 8, 16).depth(), 16);
  EXPECT_EQ(RenderTexture(8, 8, 24).DepthPixels().size(), 64u);
  EXPECT_EQ(RenderTexture(8, 8).depth(), 0);
  {
    RenderTexture rt(2, 2);
    RenderTexture::active = &rt;
  }
  EXPECT_EQ(RenderTexture::active, nullptr) << "a destroyed target is no longer active";
}

TEST(RenderTexturePoolTest, ReusesReleasedTexturesOfTheSameKind) {
  RenderTexturePool pool;
  RenderTexture* a = pool.GetTemporary(512, 512, 16);
  a->wrapMode = TextureWrapMode::Repeat;
  RenderTexture* b = pool.GetTemporary(512, 512, 16);
  EXPECT_NE(a, b) << "one in use is never handed out twice";
  pool.ReleaseTemporary(a);
  EXPECT_NE(pool.GetTemporary(512, 512, 0), a) << "no depth buffer: another kind";
  EXPECT_NE(pool.GetTemporary(256, 512, 16), a) << "another size";
  RenderTexture* again = pool.GetTemporary(512, 512, 16);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->wrapMode, TextureWrapMode::Clamp) << "settings reset on reuse";
  // In use are b, the two unnamed textures above and the reused one; after the releases below, the
  // two unnamed ones remain.
  EXPECT_EQ(pool.InUseCount(), 4);
  pool.ReleaseTemporary(again);
  pool.ReleaseTemporary(b);
  pool.ReleaseTemporary(nullptr);
  EXPECT_EQ(pool.IdleCount(), 2);
  pool.ReleaseIdle();
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_EQ(pool.InUseCount(), 2);
}

TEST(RenderTexturePoolTest, SharedPoolBehindRenderTexture) {
  RenderTexture* t = RenderTexture::GetTemporary(16, 8, 16);
  EXPECT_EQ(t->width(), 16);
  EXPECT_EQ(t->height(), 8);
  EXPECT_EQ(t->depth(), 16);
  RenderTexture::ReleaseTemporary(t);
  EXPECT_EQ(RenderTexture::GetTemporary(16, 8, 16), t);
  RenderTexture::ReleaseTemporary(t);
}

}  // namespace
}  // namespace ws
