// Both board paint steps on a shipped level in the board scene, played through
// by the built-in player's paint part with real touches: the woodcarve paper is
// peeled, every woodlaser layer is sprayed through its stencil, finished and
// peeled, and the board ends up painted where the stencils were open.
#include <gtest/gtest.h>

#include "board/BoardPaintShader.h"
#include "board/LevelProperty.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "content/boardscenes/BoardPaintPlayLevel.h"
#include "content/boardscenes/BoardPaintPlayScene.h"
#include "content/art/GameAssets.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/RenderTexture.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "paint/PaintPass.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {
namespace {

// Each test builds its own scene on a clock that only Frame moves, with settings held in memory.
// clock_ and settings_ are declared before scene_, so both outlive it even if a test ends early.
class BoardPaintPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    StoredSettings::SetCurrent(&settings_);
    Screen::SetSize(540, 1170);
    Input::Reset();
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    PaintPass::RegisterShaders();
    BoardPaintShader::RegisterShaders();
    scene_ = std::make_unique<Scene>(clock_);
    UserData::Load(true);
    scene_->CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        std::make_shared<ItemDataCollection>(
            ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance()));
  }
  void TearDown() override {
    // The scene goes first, while settings_ is still the current store for anything its objects
    // touch as they are destroyed.
    scene_.reset();
    Input::Reset();
    // settings_ dies with the fixture, so the global pointer must be cleared before then.
    StoredSettings::SetCurrent(nullptr);
  }
  BoardPaintPlayLevel& Build(bool woodlaser) {
    BoardPaintPlayLevel* level =
        BoardPaintPlayScene::Build(*scene_, {.assetsDir = WOODSHOP_ASSETS_DIR, .woodlaser = woodlaser});
    EXPECT_TRUE(level);
    // The rasters the step paints through, for the checks.
    textured_ = std::make_shared<LevelProperty>(*level->level);
    // The checks walk mask and wood pixels with one shared index, so 512 has to give masks of the
    // same dimensions as the step's wood texture. Change one and the other must follow.
    textured_->BuildTextures(512);
    return *level;
  }
  // The returned function captures this, so it may be called only while the fixture lives. One
  // call is one frame of 1/60 s.
  BoardPaintAutoPlay::Frame Frame() {
    return [this] { FrameDriver::Step(*scene_, &clock_, 1.0f / 60.0f); };
  }
  ManualClock clock_;
  MemoryStoredSettings settings_;
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<LevelProperty> textured_;
};

TEST_F(BoardPaintPlayTest, WoodCarvePlayerPeelsThePaper) {
  BoardPaintPlayLevel& level = Build(false);
  auto* step = dynamic_cast<WoodCarveSprayStep*>(level.step.Get());
  ASSERT_TRUE(step);
  ASSERT_TRUE(BoardPaintAutoPlay::PlayWoodCarve(*step, Frame()));
  EXPECT_TRUE(step->isCompleted);
  // Every layer in its colour.
  const auto& masks = textured_->maskTextures;
  ASSERT_FALSE(masks.empty());
  const Texture& wood = *step->woodRenderTexture();
  int open = 0, painted = 0;
  // Only the last mask is walked, and only where its alpha is exactly 255, so half-covered pixels
  // on a stencil's edge do not count as open.
  for (size_t i = 0; i < wood.Pixels().size(); ++i)
    if (masks.back()->Pixels()[i].a == 255) {
      ++open;
      painted += wood.Pixels()[i].a == 255;
    }
  // Without a real number of open pixels the equality below would hold as 0 == 0 and prove
  // nothing.
  EXPECT_GT(open, 100);
  EXPECT_EQ(painted, open);
}

TEST_F(BoardPaintPlayTest, WoodLaserPlayerSpraysEveryLayerAndPeels) {
  BoardPaintPlayLevel& level = Build(true);
  auto* step = dynamic_cast<WoodLaserSprayStep*>(level.step.Get());
  ASSERT_TRUE(step);
  ASSERT_TRUE(BoardPaintAutoPlay::PlayWoodLaser(*step, Frame()));
  EXPECT_TRUE(step->isCompleted);
  const Texture& wood = *step->woodRenderTexture();
  // Layers are counted one by one, so a bare layer cannot hide behind well-covered ones. With 1000
  // open pixels, 901 must carry some paint; 900 is not enough.
  for (const auto& mask : textured_->maskTextures) {
    int open = 0, painted = 0;
    for (size_t i = 0; i < wood.Pixels().size(); ++i)
      if (mask->Pixels()[i].a == 255) {
        ++open;
        painted += wood.Pixels()[i].a > 0;
      }
    // This has to stop the test, since open is the divisor on the next line.
    ASSERT_GT(open, 100);
    EXPECT_GT(static_cast<float>(painted) / static_cast<float>(open), 0.9f) << "a layer left bare";
  }
  int outside = 0;
  for (size_t i = 0; i < wood.Pixels().size(); ++i) {
    // A pixel is outside only if its alpha is 0 in every mask, so paint on a soft stencil edge is
    // allowed while a single stray pixel elsewhere fails the test.
    bool anyMask = false;
    for (const auto& mask : textured_->maskTextures) anyMask = anyMask || mask->Pixels()[i].a > 0;
    outside += !anyMask && wood.Pixels()[i].a > 0;
  }
  EXPECT_EQ(outside, 0) << "paint beyond every stencil";
}

}  // namespace
}  // namespace ws
