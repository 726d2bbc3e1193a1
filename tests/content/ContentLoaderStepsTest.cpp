#include <gtest/gtest.h>

#include "content/meta/ContentLoader.h"
#include "content/sound/GameAudio.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "services/ProcessState.h"

namespace ws {
namespace {

// Without worker threads (a web page) the loader's work runs in the frames
// themselves: spread over several of them, never all in one, and Finish then
// has nothing left to make.
TEST(ContentLoaderStepsTest, SteppedWorkSpreadsOverFramesAndIsReadyBeforeFinish) {
  ProcessState::Reset();
  ManualClock clock;
  {
    Scene scene(clock);
    auto& loader = scene.CreateObject("ContentLoader").AddComponent<ContentLoader>();
    loader.Begin({.assetsDir = WOODSHOP_ASSETS_DIR, .prewarmSkins = false, .stepped = true}, {}, MenuIcons::Make());
    int framesWorking = 0;
    for (int frame = 0; frame < 200 && !loader.ready(); ++frame) {
      FrameDriver::Step(scene, &clock, 1.0f / 60);
      if (frame >= 2 && !loader.ready()) ++framesWorking;
    }
    ASSERT_TRUE(loader.ready());
    // The catalogue and the sounds are steps of their own, each more than a frame's share.
    EXPECT_GE(framesWorking, 1) << "all the work ran in the frame it started";
    EXPECT_FALSE(loader.finished());
    loader.Finish();
    EXPECT_NE(scene.FindObjectOfType<GameAudio>(), nullptr);
  }
  ProcessState::Reset();
}

// With worker threads the loader is ready at once: Finish waits for the workers.
TEST(ContentLoaderStepsTest, ThreadedWorkIsReadyAtOnce) {
  ProcessState::Reset();
  ManualClock clock;
  {
    Scene scene(clock);
    auto& loader = scene.CreateObject("ContentLoader").AddComponent<ContentLoader>();
    loader.Begin({.assetsDir = WOODSHOP_ASSETS_DIR, .prewarmSkins = false, .stepped = false}, {}, MenuIcons::Make());
    EXPECT_TRUE(loader.ready());
    loader.Finish();
    EXPECT_NE(scene.FindObjectOfType<GameAudio>(), nullptr);
  }
  ProcessState::Reset();
}

}  // namespace
}  // namespace ws
