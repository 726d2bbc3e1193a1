#include <gtest/gtest.h>

#include <random>

#include "PaintScene.h"
#include "paint/PaintBlend.h"
#include "paint/PatternPaintShader.h"

namespace ws::paint_test {
namespace {

std::shared_ptr<Texture2D> Stripes(Color a, Color b) {
  auto t = std::make_shared<Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) t->SetPixel(x, y, (x / 4) % 2 ? a : b);
  t->Apply();
  return t;
}

// Spray on a piece, ready for the pattern and decal passes.
struct SprayedPiece : PaintScene {
  Material pattern{PatternPaintShader::kName};
  explicit SprayedPiece(uint32_t seed) {
    std::mt19937 rng(seed);
    BuildRandomPiece(mesh, rng, 6);
    for (int i = 0; i < 6; ++i)
      StampScreen({Uniform(rng, 0, kScreenW), Uniform(rng, 200, 1000)}, 150, Color(Uniform(rng, 0, 1), 0.5f, 0.2f, 1),
                  Uniform(rng, 0, 360));
  }
  void Pick(const std::shared_ptr<Texture2D>& image, Vector2 tiling, Color color) {
    pattern.SetTexture("_PatternTex", image.get());
    pattern.SetVector("_Tiling", Vector4(tiling, 0, 0));
    pattern.SetColor(color);
    PaintPass::Restore(cached, paint);
    PaintPass::RenderFullTexture(pattern, paint, scratch);
  }
};

struct NoPatternCase {
  const char* name;
  bool clearImage;  // the transparent clear image instead of stripes
  Color color;
};

class NoPatternTest : public ::testing::TestWithParam<NoPatternCase> {};

TEST_P(NoPatternTest, LeavesThePaintAsItWas) {
  const NoPatternCase c = GetParam();
  SprayedPiece piece(9);
  PaintPass::Snapshot(piece.paint, piece.cached);
  const auto clear = std::make_shared<Texture2D>(4, 4);
  piece.Pick(c.clearImage ? clear : Stripes(Color(1, 1, 0, 1), Color(0, 0, 1, 0.5f)), {3, 5}, c.color);
  EXPECT_TRUE(SameTexels(piece.paint, piece.cached)) << CountDifferent(piece.paint, piece.cached);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoPatternTest,
                         ::testing::Values(NoPatternCase{"TransparentColour", false, Color(1, 0, 0, 0)},
                                           NoPatternCase{"ClearImage", true, Color(1, 0, 0, 1)},
                                           NoPatternCase{"Both", true, Color(0, 0, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SamplingCase {
  const char* name;
  FilterMode filter;
  TextureWrapMode wrap;
  Vector2 tiling;
};

class PatternSamplingTest : public ::testing::TestWithParam<SamplingCase> {};

// The pass works out its sampling once per column and row; every texel must still be
// the pattern as Texture::Sample reads it, tinted and laid over the paint.
TEST_P(PatternSamplingTest, EveryTexelIsTheTiledSampleLaidOverThePaint) {
  const SamplingCase c = GetParam();
  SprayedPiece piece(13);
  auto image = std::make_shared<Texture2D>(12, 7);
  std::mt19937 rng(5);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 12; ++x)
      image->SetPixel(x, y, (x + y) % 3 ? Color(Uniform(rng, 0, 1), 0.3f, 0.8f, Uniform(rng, 0, 1)) : Color(0, 0, 0, 0));
  image->filterMode = c.filter;
  image->wrapMode = c.wrap;
  image->Apply();
  const Color tint(0.9f, 0.8f, 0.4f, 0.85f);
  const Texture2D before = [&] {
    Texture2D t(512, 512);
    Graphics::CopyTexture(piece.paint, t);
    return t;
  }();
  piece.pattern.SetTexture("_PatternTex", image.get());
  piece.pattern.SetVector("_Tiling", Vector4(c.tiling, 0, 0));
  piece.pattern.SetColor(tint);
  PaintPass::RenderFullTexture(piece.pattern, piece.paint, piece.scratch);
  int wrong = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const float tu = (x + 0.5f) / 512 * c.tiling.x, tv = (y + 0.5f) / 512 * c.tiling.y;
      const Color32 want = PaintBlend::LayOver(image->Sample(tu - std::floor(tu), tv - std::floor(tv)) * tint,
                                               before.GetPixel32(x, y));
      wrong += piece.paint.GetPixel32(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternSamplingTest,
    ::testing::Values(SamplingCase{"BilinearRepeat", FilterMode::Bilinear, TextureWrapMode::Repeat, {6, 2}},
                      SamplingCase{"BilinearClamp", FilterMode::Bilinear, TextureWrapMode::Clamp, {3.7f, 1.3f}},
                      SamplingCase{"PointRepeat", FilterMode::Point, TextureWrapMode::Repeat, {5, 9}},
                      SamplingCase{"PointClamp", FilterMode::Point, TextureWrapMode::Clamp, {0.6f, 2.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatternPassTest, APatternPickedTwiceLeavesNoTraceOfTheFirst) {
  SprayedPiece twice(4), once(4);
  PaintPass::Snapshot(twice.paint, twice.cached);
  PaintPass::Snapshot(once.paint, once.cached);
  twice.Pick(Stripes(Color(1, 0, 0, 1), Color(0, 1, 0, 1)), {2, 2}, Color(1, 1, 1, 1));
  const Texture2D firstPattern = [&] {
    Texture2D t(512, 512);
    Graphics::CopyTexture(twice.paint, t);
    return t;
  }();
  const auto second = Stripes(Color(0, 0, 1, 0.6f), Color(0, 0, 0, 0));
  twice.Pick(second, {4, 1}, Color(1, 0.5f, 1, 1));
  once.Pick(second, {4, 1}, Color(1, 0.5f, 1, 1));
  EXPECT_GT(CountDifferent(firstPattern, twice.paint), 10000);
  EXPECT_TRUE(SameTexels(twice.paint, once.paint)) << CountDifferent(twice.paint, once.paint);
  // A decal over either lands the same, so the scratch texture kept nothing of the first either.
  twice.StampScreen({270, 600}, 200, Color(1, 1, 1, 1));
  once.StampScreen({270, 600}, 200, Color(1, 1, 1, 1));
  EXPECT_TRUE(SameTexels(twice.paint, once.paint));
}

// The fused pick (snapshot through the pattern straight into the paint) leaves the paint of
// restore-then-pass, and a decal after it lands on that paint, not on what the scratch
// texture still held from before the pick.
TEST(PatternPassTest, AFusedPickLeavesThePaintOfRestoreThenPassForTheNextDecal) {
  SprayedPiece fused(6), apart(6);
  PaintPass::Snapshot(fused.paint, fused.cached);
  PaintPass::Snapshot(apart.paint, apart.cached);
  const auto image = Stripes(Color(0.2f, 0.9f, 0.3f, 1), Color(0, 0, 0, 0));
  for (SprayedPiece* piece : {&fused, &apart}) {
    piece->pattern.SetTexture("_PatternTex", image.get());
    piece->pattern.SetVector("_Tiling", Vector4(5, 3, 0, 0));
    piece->pattern.SetColor(Color(1, 0.6f, 0.2f, 0.9f));
  }
  // Something else in the paint first, as a decal before a reset leaves it.
  fused.StampScreen({300, 500}, 250, Color(0, 0, 1, 1));
  PaintPass::RenderFullTextureFrom(fused.pattern, fused.cached, fused.paint);
  const Texture2D picked = [&] {
    Texture2D t(512, 512);
    Graphics::CopyTexture(fused.paint, t);
    return t;
  }();
  fused.StampScreen({270, 600}, 200, Color(1, 1, 1, 1));
  apart.Pick(image, {5, 3}, Color(1, 0.6f, 0.2f, 0.9f));
  EXPECT_GT(CountDifferent(picked, fused.cached), 10000);
  ASSERT_TRUE(SameTexels(picked, apart.paint)) << CountDifferent(picked, apart.paint);
  apart.StampScreen({270, 600}, 200, Color(1, 1, 1, 1));
  EXPECT_TRUE(SameTexels(fused.paint, apart.paint)) << CountDifferent(fused.paint, apart.paint);
}

TEST(SnapshotTest, RestoreAfterSnapshotGivesTheSameTexels) {
  SprayedPiece piece(21);
  PaintPass::Snapshot(piece.paint, piece.cached);
  Texture2D atSnapshot(512, 512);
  Graphics::CopyTexture(piece.paint, atSnapshot);
  piece.Pick(Stripes(Color(1, 0, 0, 1), Color(0, 1, 0, 1)), {2, 2}, Color(1, 1, 1, 1));
  piece.StampScreen({100, 500}, 300, Color(0, 0, 0, 1));
  ASSERT_FALSE(SameTexels(piece.paint, atSnapshot));
  PaintPass::Restore(piece.cached, piece.paint);
  EXPECT_TRUE(SameTexels(piece.paint, atSnapshot));
  // A decal after the restore lays over the restored paint, not over what the scratch held:
  // as on a fresh pair of textures holding the snapshot.
  PaintScene fresh;
  fresh.mesh = piece.mesh;
  Graphics::CopyTexture(atSnapshot, fresh.paint);
  piece.StampScreen({270, 700}, 100, Color(1, 1, 1, 1));
  fresh.StampScreen({270, 700}, 100, Color(1, 1, 1, 1));
  EXPECT_GT(CountDifferent(piece.paint, atSnapshot), 100);
  EXPECT_TRUE(SameTexels(piece.paint, fresh.paint));
}

}  // namespace
}  // namespace ws::paint_test
