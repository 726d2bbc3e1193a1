// The woodcarve paint step on a small board: the level's colours go on through
// their masks by themselves, the shadows start again from the copy each time
// (so only the last shows, at the strength of all of them), the decorations go
// on top, and the step ends only when the player has peeled the paper.
#include <gtest/gtest.h>

#include "../board/BoardPaintFixture.h"
#include "engine/Texture2D.h"
#include "woodcarve/WoodCarveSprayStep.h"

namespace ws {
namespace {

using test::BoardPaintFixture;

// Builds the step on the shared board and starts it in the constructor, so a test has only to run
// frames, then read texels or drag the paper.
struct CarveFixture : BoardPaintFixture {
  explicit CarveFixture(std::shared_ptr<LevelProperty> withLevel = nullptr) {
    // With no level given, the base fixture's own level stays in use.
    if (withLevel) {
      level = std::move(withLevel);
      // The tests read masks, shadows and wood at the same x and y, so the level's textures are
      // built at the wood's size.
      level->BuildTextures(kTextureSize);
    }
    step = &stepObject->AddComponent<WoodCarveSprayStep>();
    Wire(*step);
    step->woodPaintMaterial_Full = std::make_shared<Material>(BoardPaintShader::kMaskFillName);
    step->Initialize();
    step->StartLevel();
    step->Begin();
  }
  bool RunToPeel() {
    // The tests read the wood once the paper curls in, when the paint, shadows and decorations are
    // expected to be on it.
    return RunUntil(*step, [&] { return step->isCurlIn; });
  }
  Color32 Wood(int x, int y) const { return step->woodRenderTexture()->Pixels()[static_cast<size_t>(y) * kTextureSize + x]; }
  static uint8_t A(const Texture2D& t, int x, int y) { return t.Pixels()[static_cast<size_t>(y) * t.width() + x].a; }
  WoodCarveSprayStep* step = nullptr;
};

TEST(WoodCarveSprayStepTest, MasksTakeTheLevelColoursAndOnlyTheLastShadowShows) {
  CarveFixture f;
  ASSERT_TRUE(f.RunToPeel());
  EXPECT_FLOAT_EQ(f.step->shadowStrength, 2 * 0.18f);
  EXPECT_TRUE(f.woodSurface->IsKeywordEnabled("PAINT_ON"));
  EXPECT_EQ(f.woodSurface->GetTexture(Shader::PropertyToID("_PaintTex")), f.step->woodRenderTexture());
  const Texture2D& first = *f.level->shadowTextures[0];
  const Texture2D& second = *f.level->shadowTextures[1];
  const Texture2D& leftMask = *f.level->maskTextures[0];
  const Texture2D& rightMask = *f.level->maskTextures[1];
  const Texture2D& decor = *f.level->decorTextures[0];
  int underFirst = 0, underSecond = 0, bareSecond = 0;
  for (int y = 0; y < BoardPaintFixture::kTextureSize; ++y)
    for (int x = 0; x < BoardPaintFixture::kTextureSize; ++x) {
      // Decoration hides what lies beneath, so even faintly covered texels are left out.
      if (CarveFixture::A(decor, x, y) > 0) continue;
      const Color32 w = f.Wood(x, y);
      // Only alphas of exactly 255 or 0 are sorted, which keeps partly covered edge texels out of
      // the exact colour checks.
      const bool inFirst = CarveFixture::A(first, x, y) == 255, inSecond = CarveFixture::A(second, x, y) == 255;
      const bool clearOfShadows = CarveFixture::A(first, x, y) == 0 && CarveFixture::A(second, x, y) == 0;
      if (CarveFixture::A(leftMask, x, y) == 255 && inFirst && CarveFixture::A(second, x, y) == 0) {
        ++underFirst;
        EXPECT_EQ(w, Color32(255, 0, 0, 255)) << "the first shadow was overdrawn from the copy, at " << x << "," << y;
      }
      if (CarveFixture::A(leftMask, x, y) == 255 && inSecond) {
        ++underSecond;
        // Black at strength 0.36 leaves 255 * 0.64 = 163.2 of the red. Texels under both shadows
        // count here too, so a first shadow left in place would darken them further and fail.
        EXPECT_NEAR(w.r, 255 * 0.64f, 1.5f) << x << "," << y;
        EXPECT_EQ(w.a, 255);
      }
      if (CarveFixture::A(rightMask, x, y) == 255 && clearOfShadows) EXPECT_EQ(w, Color32(0, 0, 255, 255));
      if (CarveFixture::A(leftMask, x, y) == 0 && CarveFixture::A(rightMask, x, y) == 0 && inSecond) {
        ++bareSecond;
        // Nothing but the shadow gives bare wood its alpha: 255 * 0.36 = 91.8.
        EXPECT_NEAR(w.a, 255 * 0.36f, 1.5f) << "bare wood darkened by the shadow alone";
      }
    }
  // These counts fail the test if the shapes never overlap, when the checks inside the loop would
  // pass without running.
  EXPECT_GT(underFirst, 20);
  EXPECT_GT(underSecond, 20);
  EXPECT_GT(bareSecond, 0);
  const glm::ivec2 middle = BoardPaintFixture::TexelOf(0.2f, 0.2f);
  EXPECT_EQ(f.Wood(middle.x, middle.y), Color32(0, 255, 0, 255)) << "the decoration lies on top";
}

TEST(WoodCarveSprayStepTest, WaitsForThePlayersPeel) {
  CarveFixture f;
  ASSERT_TRUE(f.RunToPeel());
  EXPECT_FALSE(f.step->isCurlInAuto);
  // No finger touches the paper during this run, so time alone must not complete the step.
  f.Run(*f.step, 600);
  EXPECT_FALSE(f.step->isCompleted) << "the paper waits to be peeled";
  EXPECT_TRUE(f.paper->sceneObject().activeSelf());
  f.Drag(*f.step, {-6, -6}, {22, 21}, 40);
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isCompleted; }));
  EXPECT_FALSE(f.paper->sceneObject().activeSelf()) << "the paper goes with the step";
}

TEST(WoodCarveSprayStepTest, LevelWithoutMasksGoesStraightToShadowsAndPeel) {
  auto bare = test::PaintLevel(1);
  // Cleared before the fixture is built, because its constructor makes the textures from the
  // level.
  bare->maskPolygons.clear();
  bare->maskColors.clear();
  CarveFixture f(bare);
  ASSERT_TRUE(f.RunToPeel());
  EXPECT_FLOAT_EQ(f.step->shadowStrength, 0.18f);
  const Texture2D& shadow = *f.level->shadowTextures[0];
  // One shadow at 0.18 over unpainted wood gives black with alpha 255 * 0.18 = 45.9, stored as 46.
  for (int y = 0; y < BoardPaintFixture::kTextureSize; ++y)
    for (int x = 0; x < BoardPaintFixture::kTextureSize; ++x)
      if (CarveFixture::A(shadow, x, y) == 255) ASSERT_EQ(f.Wood(x, y), Color32(0, 0, 0, 46));
}

}  // namespace
}  // namespace ws
