/*
 * Builds the step that sands dust off a board and has the built-in player finish it, on a tall, a
 * wide and a square screen. SetUp makes the scene, camera, board and canvas first because the
 * builder is handed references to them, then puts the finished step into a level of its own and
 * starts it. One test inspects what the builder made; the other plays the step through frame by
 * frame and checks that the level moves on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/DestructibleTerrain.h"
#include "content/art/GameAssets.h"
#include "economy/UiKit.h"
#include "content/carve/WoodCarveCleanBuilder.h"
#include "content/carve/WoodCarveCleanPlayer.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenRegistry.h"
#include "level/LevelHandler.h"
#include "services/ProcessState.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/SanderTool.h"
#include "woodcarve/WoodCarveCleanStep.h"

namespace ws {
namespace {

// A level with a single step. `only` has to be set before Initiate, which passes it on to the step
// list, and StartLevel comes after that.
class OneStepLevel : public LevelHandler {
 public:
  Handle<StepBase> only;
  void Initiate() override {
    SetSteps({only});
    InitializeSteps();
  }
  void StartLevel() override { StartSteps(); }
};

// A board lying flat as a level lays it, seen from above and in front at an angle, at each screen shape.
class CleanLevel : public ::testing::TestWithParam<Vector2> {
 protected:
  void SetUp() override {
    ProcessState::Reset();
    Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
    scene = std::make_unique<Scene>(clock);
    scene->CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& eye = scene->CreateObject("Camera");
    eye.transform().localPosition = {0, 52, -44};
    // Looking down at 50 degrees from a height of 52, the view meets the ground 52 / tan 50, about
    // 43.6, further along z. From z = -44 that is almost the origin.
    eye.transform().SetLocalEulerAngles({50, 0, 0});
    camera = &eye.AddComponent<Camera>();
    SceneObject& root = scene->CreateObject("Level");
    SceneObject& boardObject = scene->CreateObject("Board", &root.transform());
    board = &boardObject.AddComponent<DestructibleTerrain>();
    // Set before the builder runs, as the dust is expected to have the same block size as the
    // board.
    board->blockSize = 3;
    Canvas& canvas = UiKit::MakeCanvas(*scene, "LevelCanvas", 0);
    step = &WoodCarveCleanBuilder::Build(
        {.scene = *scene, .root = root.transform(), .board = *board, .camera = *camera,
         .ui = *canvas.transform().Find("SafeArea")});
    level = &root.AddComponent<OneStepLevel>();
    level->only = step;
    level->Initiate();
    level->StartLevel();
  }
  void TearDown() override {
    scene.reset();
    // The screen size is global, so the tall shape is put back for whatever test runs next.
    Screen::SetSize(540, 1170);
  }
  void Frame() { FrameDriver::Step(*scene, &clock, 1.0f / 60); }

  ManualClock clock;
  std::unique_ptr<Scene> scene;
  Camera* camera = nullptr;
  DestructibleTerrain* board = nullptr;
  WoodCarveCleanStep* step = nullptr;
  OneStepLevel* level = nullptr;
};

TEST_P(CleanLevel, TheBuilderLaysTheDustOnTheBoardWithASpinningSanderAndTheScreen) {
  // Gives the step a little over a second to get going before its parts are looked at.
  for (int i = 0; i < 70; ++i) Frame();
  ASSERT_TRUE(step->surface && step->sanderTool && step->cleanView && step->terrainCutter);
  // The dust: the board's grid, a hair above where the board lies, face up.
  const DestructibleTerrain& dust = *step->surface;
  EXPECT_EQ(dust.resolutionX, board->resolutionX);
  EXPECT_FLOAT_EQ(dust.blockSize, board->blockSize);
  EXPECT_GT(dust.transform().position().y, 3.25f);
  EXPECT_LT(dust.transform().position().y, 3.4f);
  // The dust's face looks along its own -z; with the board lying flat, that direction must point
  // straight up in the world.
  EXPECT_NEAR(dust.transform().TransformDirection({0, 0, -1}).y, 1, 1e-5f);
  EXPECT_FLOAT_EQ(step->planeHeight, 3.5f);
  EXPECT_EQ(step->clipOffset, Vector2(15, 15));
  // Both handles must lead to one collection, or points cleared through one would still be
  // standing in the other.
  EXPECT_EQ(step->sandingPointCollection.Get(), step->pointCollection.Get());
  EXPECT_EQ(step->sanderTool->sceneObject().name, "sander_0");
  EXPECT_TRUE(step->sanderTool->rotateTransform);
  const auto names = scene->System<ScreenRegistry>().ShowingNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "WoodCarveCleanUI"), names.end());
  EXPECT_TRUE(scene->System<ScreenRegistry>().FindOnScreen("buttonReset"));
  // Nothing has been sanded yet, so the finish button must not be on offer.
  EXPECT_FALSE(scene->System<ScreenRegistry>().FindOnScreen("buttonFinish"));
}

TEST_P(CleanLevel, TheBuiltInPlayerSandsEveryCheckPointWithTouchesAndFinishes) {
  // The player does not run the loop by itself: it calls the given function to advance a frame and
  // is told how long a frame lasts. The result can be empty, so it is asserted before it is read.
  const std::optional<float> seconds = WoodCarveCleanPlayer::Play(*step, [this] { Frame(); }, 1.0f / 60);
  ASSERT_TRUE(seconds);
  EXPECT_TRUE(step->sandingPointCollection->IsClear());
  EXPECT_TRUE(step->isCompleted);
  // A player's few seconds: the rows at a steady pace, the finish and the slide away.
  EXPECT_GT(*seconds, 5);
  EXPECT_LT(*seconds, 40);
  // One more frame lets the level notice the completed step. Its only step has index 0, so index 1
  // means it has gone past the end.
  Frame();
  EXPECT_EQ(level->stepIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CleanLevel, ::testing::Values(Vector2(540, 1170), Vector2(1170, 540), Vector2(800, 800)),
                         [](const auto& info) {
                           // Test names may not contain a dot, which std::to_string would write
                           // for a float; cast to int, the first shape becomes "540x1170".
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace ws
