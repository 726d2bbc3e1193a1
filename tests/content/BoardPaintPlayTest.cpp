// Both board modes' whole levels from their paint step (`--play carvepaint`,
// `--play laserpaint`): the board lies cut to the level's outline, the paint is
// played through by the built-in player's paint part with real touches (the
// woodcarve paper peeled, every woodlaser layer sprayed through its stencil,
// finished and peeled), the board ends up painted where the stencils were
// open, and the level goes on to its evaluation.
#include <gtest/gtest.h>

#include "board/BoardPaintShader.h"
#include "board/LevelProperty.h"
#include "content/boardscenes/BoardPaintAutoPlay.h"
#include "board/BoardAccuracy.h"
#include "board/DestructibleTerrain.h"
#include "content/GameModes.h"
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
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/WoodLaserEvaluteStep.h"
#include "woodlaser/WoodLaserLevelHandler.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {
namespace {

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
    scene_.reset();
    Input::Reset();
    StoredSettings::SetCurrent(nullptr);
  }
  // The mode's level as `--play` opens it: at its paint step, on a board cut to the outline.
  template <class Handler>
  Handler& Build(const char* mode) {
    const GameMode* m = GameModes::Find(mode);
    EXPECT_TRUE(m && m->build(*scene_, {.assetsDir = WOODSHOP_ASSETS_DIR, .targetPath = {}, .dataDir = {}}));
    Handler* level = scene_->FindObjectOfType<Handler>();
    EXPECT_TRUE(level && level->levelProperty);
    EXPECT_EQ(level->stepIndex, 0);
    EXPECT_EQ(level->CurrentStep(), static_cast<StepBase*>(level->stepSpray.Get())) << "the paint step first";
    const DestructibleTerrain& board = *level->stepEvaluate->wood;
    const float error =
        BoardAccuracy::Error(board.GetPolygonData(), Vector2(board.width, board.height), *level->levelProperty);
    EXPECT_GE(error, 0) << "the board has material";
    EXPECT_LT(error, BoardAccuracy::kFullScoreError) << "the board lies cut to the level's outline";
    // The rasters the step paints through, for the checks.
    textured_ = std::make_shared<LevelProperty>(*level->levelProperty);
    textured_->BuildTextures(512);
    return *level;
  }
  // The level goes on to its evaluation once the paint is done.
  template <class Handler>
  void ExpectTheEvaluationFollows(Handler& level) {
    for (int i = 0; i < 600 && level.CurrentStep() != static_cast<StepBase*>(level.stepEvaluate.Get()); ++i)
      Frame()();
    EXPECT_EQ(level.CurrentStep(), static_cast<StepBase*>(level.stepEvaluate.Get()));
  }
  BoardPaintAutoPlay::Frame Frame() {
    return [this] { FrameDriver::Step(*scene_, &clock_, 1.0f / 60.0f); };
  }
  ManualClock clock_;
  MemoryStoredSettings settings_;
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<LevelProperty> textured_;
};

TEST_F(BoardPaintPlayTest, WoodCarvePlayerPeelsThePaper) {
  auto& level = Build<WoodCarveLevelHandler>("carvepaint");
  WoodCarveSprayStep* step = level.stepSpray.Get();
  ASSERT_TRUE(step);
  ASSERT_TRUE(BoardPaintAutoPlay::PlayWoodCarve(*step, Frame()));
  EXPECT_TRUE(step->isCompleted);
  // Every layer in its colour.
  const auto& masks = textured_->maskTextures;
  ASSERT_FALSE(masks.empty());
  const Texture& wood = *step->woodRenderTexture();
  int open = 0, painted = 0;
  for (size_t i = 0; i < wood.Pixels().size(); ++i)
    if (masks.back()->Pixels()[i].a == 255) {
      ++open;
      painted += wood.Pixels()[i].a == 255;
    }
  EXPECT_GT(open, 100);
  EXPECT_EQ(painted, open);
  ExpectTheEvaluationFollows(level);
}

TEST_F(BoardPaintPlayTest, WoodLaserPlayerSpraysEveryLayerAndPeels) {
  auto& level = Build<WoodLaserLevelHandler>("laserpaint");
  WoodLaserSprayStep* step = level.stepSpray.Get();
  ASSERT_TRUE(step);
  ASSERT_TRUE(BoardPaintAutoPlay::PlayWoodLaser(*step, Frame()));
  EXPECT_TRUE(step->isCompleted);
  const Texture& wood = *step->woodRenderTexture();
  for (const auto& mask : textured_->maskTextures) {
    int open = 0, painted = 0;
    for (size_t i = 0; i < wood.Pixels().size(); ++i)
      if (mask->Pixels()[i].a == 255) {
        ++open;
        painted += wood.Pixels()[i].a > 0;
      }
    ASSERT_GT(open, 100);
    EXPECT_GT(static_cast<float>(painted) / static_cast<float>(open), 0.9f) << "a layer left bare";
  }
  int outside = 0;
  for (size_t i = 0; i < wood.Pixels().size(); ++i) {
    bool anyMask = false;
    for (const auto& mask : textured_->maskTextures) anyMask = anyMask || mask->Pixels()[i].a > 0;
    outside += !anyMask && wood.Pixels()[i].a > 0;
  }
  EXPECT_EQ(outside, 0) << "paint beyond every stencil";
  ExpectTheEvaluationFollows(level);
}

}  // namespace
}  // namespace ws
