// The woodlaser paint step on a small board: spray lands on the board only
// where the current stencil is open, every layer but the last peels by itself,
// the last waits for the player, the finish and reset buttons come with the
// end of a spray touch, reset drops only the current layer, and the show's
// shadows and decorations go on one over the other.
#include <gtest/gtest.h>

#include "../board/BoardPaintFixture.h"
#include "engine/Texture2D.h"
#include "level/ColorPainter.h"
#include "woodlaser/SprayPainterController.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserSprayUIView.h"

namespace ws {
namespace {

using test::BoardPaintFixture;

// Both non-trivial channels are checked as bytes later: 1 becomes 255 and 0.5 becomes about 128.
constexpr Color kPaint{1, 0.5f, 0, 1};

// Puts a can, its start and hide points and a two-button view around the step, then takes the step
// through its start-up. A constructed fixture has begun the first layer but is not yet ready to
// spray, so tests call RunToSpray before the first touch.
struct LaserFixture : BoardPaintFixture {
  LaserFixture() {
    step = &stepObject->AddComponent<WoodLaserSprayStep>();
    Wire(*step);
    step->woodPaintMaterial_Color = std::make_shared<Material>(BoardPaintShader::kLayerName);
    SceneObject& can = scene->CreateObject("SprayCan");
    // Pointing straight down at the board.
    can.transform().SetLocalEulerAngles({90, 0, 0});
    auto& colors = can.AddComponent<ColorPainter>();
    sprayer = &can.AddComponent<SprayPainterController>();
    sprayer->painter = &colors;
    sprayer->sprayPoint = &can;
    sprayer->material = std::make_shared<Material>(BoardPaintShader::kSprayStampName);
    sprayer->SetColor(kPaint);
    step->painterController = sprayer;
    SceneObject& start = scene->CreateObject("PainterStart");
    start.transform().localPosition = {6, 15, -6};
    SceneObject& hide = scene->CreateObject("PainterHide");
    hide.transform().localPosition = {30, 15, -30};
    step->painterStartPoint = &start;
    step->painterHidePoint = &hide;

    SceneObject& screen = scene->CreateObject("WoodLaserSprayUIView");
    view = &screen.AddComponent<WoodLaserSprayUIView>();
    view->buttonFinish = &scene->CreateObject("buttonFinish", &screen.transform());
    view->buttonReset = &scene->CreateObject("buttonReset", &screen.transform());
    view->initialized = true;  // no colour bar in this scene
    step->sprayView = view;

    // The painter, the points and the view are assigned above, before the step's start-up calls
    // run in this order.
    step->Initialize();
    step->StartLevel();
    step->Begin();
  }
  bool RunToSpray() {
    return RunUntil(*step, [&] { return step->isSprayingReady; });
  }
  // A stroke along x at depth z, the finger placed so the spray lands there.
  void Stroke(float x0, float x1, float z) {
    const Vector2 offset{step->sprayPositionOffset.x, step->sprayPositionOffset.z};
    Drag(*step, Vector2(x0, z) - offset, Vector2(x1, z) - offset, 40);
  }
  // Finish (as the button does after its advert), the can leaves, the peel runs.
  void FinishLayer() {
    view->OnFinish();
    ASSERT_TRUE(RunUntil(*step, [&] { return step->isCurlIn; }));
  }
  // Pixels are stored row by row, so the index is y * width + x. This reads the live wood picture;
  // the layers already committed are in woodRenderTextureCopy.
  const Color32& Wood(int x, int y) const {
    return step->woodRenderTexture()->Pixels()[static_cast<size_t>(y) * kTextureSize + x];
  }
  // Uses the texture's own width for the index, while the callers loop to kTextureSize, so the
  // textures passed in must be at least that large.
  static uint8_t A(const Texture& t, int x, int y) { return t.Pixels()[static_cast<size_t>(y) * t.width() + x].a; }
  WoodLaserSprayStep* step = nullptr;
  SprayPainterController* sprayer = nullptr;
  WoodLaserSprayUIView* view = nullptr;
};

TEST(WoodLaserSprayStepTest, PaintLandsOnlyWhereTheStencilIsOpen) {
  LaserFixture f;
  ASSERT_TRUE(f.RunToSpray());
  // The stroke runs across the whole middle of the board, so it passes over both the open and the
  // closed part of the stencil.
  f.Stroke(-11, 11, 0);
  const Texture2D& mask = *f.level->maskTextures[0];
  int painted = 0, sprayedOnPaper = 0;
  for (int y = 0; y < BoardPaintFixture::kTextureSize; ++y)
    for (int x = 0; x < BoardPaintFixture::kTextureSize; ++x) {
      if (LaserFixture::A(mask, x, y) == 0) {
        // ASSERT rather than EXPECT, so a leak stops at its first texel instead of reporting one
        // failure for each.
        ASSERT_EQ(f.Wood(x, y).a, 0) << "paint under the closed stencil at " << x << "," << y;
        sprayedOnPaper += LaserFixture::A(*f.step->paperRenderTexture(), x, y) > 0;
      } else if (f.Wood(x, y).a > 0) {
        ++painted;
      }
    }
  // Without these two counts the loop would also pass if nothing had been sprayed at all.
  EXPECT_GT(painted, 30) << "the open half took the spray";
  EXPECT_GT(sprayedOnPaper, 30) << "the rest landed on the paper";
  const glm::ivec2 at = BoardPaintFixture::TexelOf(-6, 0);
  EXPECT_NEAR(f.Wood(at.x, at.y).r, 255, 2);
  EXPECT_NEAR(f.Wood(at.x, at.y).g, 128, 2);
}

TEST(WoodLaserSprayStepTest, EarlierLayersPeelByThemselvesTheLastWaitsForThePlayer) {
  LaserFixture f;
  ASSERT_TRUE(f.RunToSpray());
  f.Stroke(-11, 11, 0);
  f.FinishLayer();
  EXPECT_TRUE(f.step->isCurlInAuto) << "another layer follows";
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isSprayingReady; }));
  // The first layer is committed, and the paper is clean for the second.
  const glm::ivec2 left = BoardPaintFixture::TexelOf(-6, 0);
  EXPECT_GT(LaserFixture::A(*f.step->woodRenderTextureCopy(), left.x, left.y), 200);
  for (const Color32& c : f.step->paperRenderTexture()->Pixels()) ASSERT_EQ(c.a, 0);

  // The second colour has no red and full blue, the reverse of the first, so one channel is enough
  // to tell at the end which layer a texel came from.
  f.sprayer->SetColor(Color(0, 0.4f, 1, 1));
  f.Stroke(-11, 11, 0);
  f.FinishLayer();
  EXPECT_FALSE(f.step->isCurlInAuto) << "the last layer is the player's to peel";
  // A long wait without a touch: the peel must stay open and the step unfinished until the drag
  // below.
  f.Run(*f.step, 600);
  EXPECT_TRUE(f.step->isCurlIn);
  EXPECT_FALSE(f.step->isCompleted);
  f.Drag(*f.step, {-6, -6}, {22, 21}, 40);
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isCompleted; }));
  const glm::ivec2 right = BoardPaintFixture::TexelOf(6, 0);
  EXPECT_NEAR(f.Wood(right.x, right.y).b, 255, 2) << "the second colour through the second stencil";
  EXPECT_NEAR(f.Wood(left.x, left.y).r, 255, 2) << "the first layer stays";
  EXPECT_FALSE(f.sprayer->sceneObject().activeSelf());
}

// Plays one touch per case on a fresh fixture, so the buttons start hidden each time. What decides
// is where the touch began: a moving finger or a still one brings the buttons, one that started on
// a control does not.
TEST(WoodLaserSprayStepTest, ButtonsComeWithTheEndOfAValidTouch) {
  struct Case {
    const char* name;
    bool beginsOnControl;
    bool moves;
    bool buttons;
  };
  for (const Case c : {Case{"a stroke", false, true, true}, Case{"a mere tap", false, false, true},
                       Case{"a touch begun on the colour bar", true, true, false}}) {
    LaserFixture f;
    ASSERT_TRUE(f.RunToSpray());
    EXPECT_FALSE(f.view->buttonFinish->activeSelf()) << c.name;
    f.ui->over = c.beginsOnControl;
    Input::FingerDown(0, f.OnScreen({-6, 3.25f, -4}));
    f.Frame(*f.step);
    // The finger counts as over the control just for the frame of the touch-down. The rest of the
    // stroke is over free board and still must not spray.
    f.ui->over = false;
    if (c.moves)
      for (int i = 1; i <= 8; ++i) {
        // With i = 8 the finger is at -6 + 8 = 2, the point where it is lifted below.
        Input::FingerMove(0, f.OnScreen({-6.0f + i, 3.25f, -4}));
        f.Frame(*f.step);
      }
    Input::FingerUp(0, f.OnScreen({2, 3.25f, -4}));
    f.Frame(*f.step);
    EXPECT_EQ(f.view->buttonFinish->activeSelf(), c.buttons) << c.name;
    EXPECT_EQ(f.view->buttonReset->activeSelf(), c.buttons) << c.name;
    EXPECT_FALSE(f.step->isSpraying) << c.name;
    // Holds for the refused touch too: once the finger is up the flag is valid again, ready for
    // the next touch.
    EXPECT_TRUE(f.step->sprayFirstTouchValid) << c.name;
    if (c.beginsOnControl)
      for (const Color32& t : f.step->paperRenderTexture()->Pixels()) ASSERT_EQ(t.a, 0) << c.name << " sprayed";
  }
}

TEST(WoodLaserSprayStepTest, ResetDropsOnlyTheCurrentLayer) {
  LaserFixture f;
  ASSERT_TRUE(f.RunToSpray());
  f.Stroke(-11, 11, 0);
  f.FinishLayer();
  ASSERT_TRUE(f.RunUntil(*f.step, [&] { return f.step->isSprayingReady; }));
  // Copied out by value, so the comparison is against the pixels as they were before the second
  // stroke and the reset.
  const std::vector<Color32> committed(f.step->woodRenderTextureCopy()->Pixels().begin(),
                                       f.step->woodRenderTextureCopy()->Pixels().end());
  f.Stroke(-11, 11, 0);
  const glm::ivec2 right = BoardPaintFixture::TexelOf(6, 0);
  // Makes sure the second layer has left paint, as otherwise there would be nothing for the reset
  // to drop.
  ASSERT_GT(f.Wood(right.x, right.y).a, 0);
  f.view->OnReset();
  for (size_t i = 0; i < committed.size(); ++i) ASSERT_EQ(f.step->woodRenderTexture()->Pixels()[i], committed[i]);
  for (const Color32& c : f.step->paperRenderTexture()->Pixels()) ASSERT_EQ(c.a, 0);
}

// Nothing has been sprayed, so the wood's alpha comes from the shadows alone. Texels with soft
// band edges, under the decoration or outside both bands are skipped; the decoration gets its own
// check at the middle.
TEST(WoodLaserSprayStepTest, ShowShadowsAccumulateAndDecorLiesOnTop) {
  LaserFixture f;
  f.step->ApplyShadowAndDecor();
  const Texture2D& first = *f.level->shadowTextures[0];
  const Texture2D& second = *f.level->shadowTextures[1];
  int counts[3] = {0, 0, 0};
  for (int y = 0; y < BoardPaintFixture::kTextureSize; ++y)
    for (int x = 0; x < BoardPaintFixture::kTextureSize; ++x) {
      const uint8_t af = LaserFixture::A(first, x, y), as = LaserFixture::A(second, x, y);
      if ((af != 0 && af != 255) || (as != 0 && as != 255)) continue;  // band edges
      if (LaserFixture::A(*f.level->decorTextures[0], x, y) > 0) continue;
      const bool inFirst = af == 255, inSecond = as == 255;
      // Overlapping shadows multiply what they let through: 1 - 0.82 * 0.64 = 0.4752, about 121 of
      // 255, against 46 for the first band alone and 92 for the second.
      const float expected = inFirst && inSecond ? 1 - 0.82f * 0.64f : inFirst ? 0.18f : inSecond ? 0.36f : -1;
      if (expected < 0) continue;
      ++counts[inFirst && inSecond ? 2 : inFirst ? 0 : 1];
      EXPECT_NEAR(f.Wood(x, y).a, 255 * expected, 1.5f) << "first " << inFirst << " second " << inSecond;
    }
  for (int n : counts) EXPECT_GT(n, 20) << "the bands alone and where they overlap";
  const glm::ivec2 middle = BoardPaintFixture::TexelOf(0.2f, 0.2f);
  // Fully opaque green with no trace of shadow, which holds only if the decoration is drawn after
  // the shadows.
  EXPECT_EQ(f.Wood(middle.x, middle.y), Color32(0, 255, 0, 255));
}

TEST(WoodLaserSprayStepTest, StampPlacesSceneOnPaintSpace) {
  struct Case {
    Vector3 p;
    Vector2 jitter;
    Vector2 clip;
  };
  // Scene x and z are divided by 15 and z changes sign, so z = 7.5 gives -0.5. The jitter is
  // scaled the same way but keeps its sign: 0.5 / 15 = 1 / 30.
  for (const Case c : {Case{{0, 3.25f, 0}, {0, 0}, {0, 0}}, Case{{15, 3.25f, 15}, {0, 0}, {1, -1}},
                       Case{{-15, 3.25f, 7.5f}, {0, 0}, {-1, -0.5f}}, Case{{0, 3.25f, 0}, {0.5f, -0.5f}, {1 / 30.0f, -1 / 30.0f}}}) {
    const Matrix4x4 m = WoodLaserSprayStep::StampMatrix(c.p, c.jitter, 37);
    const Vector4 centre = m * Vector4(0, 0, 0, 1);
    EXPECT_NEAR(centre.x, c.clip.x, 1e-5f);
    EXPECT_NEAR(centre.y, c.clip.y, 1e-5f);
    // With w = 0 the position drops out and the scale is left. A length of 0.2 in clip space is 3
    // scene units.
    EXPECT_NEAR(glm::length(Vector3(m * Vector4(1, 0, 0, 0))), 0.2f, 1e-5f);
  }
}

}  // namespace
}  // namespace ws
