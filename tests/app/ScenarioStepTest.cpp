#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameHost.h"
#include "HeadlessLatheFixture.h"
#include "app/ScenarioRunner.h"
#include "engine/FrameDriver.h"
#include "engine/FrameObserver.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace ws {
namespace {

// What each stepped frame was fed: "D", "M", "U" (joined when several), "" for none.
class FedFrames final : public FrameObserver {
 public:
  FedFrames() { FrameDriver::SetObserver(this); }
  ~FedFrames() override { FrameDriver::SetObserver(nullptr); }
  void BeforeFrame(Scene&, float) override {
    std::string fed;
    for (const FingerEvent& e : Input::FedThisFrame())
      fed += e.kind == FingerEvent::Kind::Down ? "D" : e.kind == FingerEvent::Kind::Move ? "M" : "U";
    frames += (frames.empty() && !started ? "" : ",") + fed;
    started = true;
  }
  void AfterFrame(Scene&) override {}
  std::string frames;
  bool started = false;
};

// A page steps a script with Advance, one call an animation frame: each call
// that goes on steps exactly one frame, with the finger's changes fed before
// the frame they belong to, and the script's end steps none.
class ScenarioStepTest : public HeadlessLatheFixture {
 protected:
  ScenarioStepTest() : HeadlessLatheFixture("woodshop-scenario-step-") {}
};

TEST_F(ScenarioStepTest, EachAdvanceStepsOneFrameWithItsTouches) {
  struct Case {
    const char* steps;
    const char* frames;  // what each frame was fed, in order
    int status;
  };
  const Case cases[] = {
      {R"({"tap": [0.5, 0.5]})", "D,U", 0},
      {R"({"frames": 3})", ",,", 0},
      {R"({"wait": 0.05})", ",,", 0},
      {R"({"drag": {"from": [0.3, 0.3], "to": [0.6, 0.4], "seconds": 0.05}})", "D,M,M,M,U", 0},
      {R"({"hold": {"at": [0.5, 0.5], "seconds": 0.05}})", "D,,,U", 0},
      {R"({"down": [0.3, 0.3]}, {"move": {"to": [0.4, 0.4], "seconds": 0.03}}, {"up": true})", "D,M,M,U", 0},
      // A condition that holds takes no frame; one that waits takes a frame a look.
      {R"({"expect": {"path": "level.stepIndex", "equals": 0}}, {"frames": 1})", "", 0},
      {R"({"until": {"path": "time.frameCount", "atLeast": 3, "timeout": 1}})", ",,", 0},
      {R"({"frames": 2}, {"expect": {"path": "level.stepIndex", "equals": 7}}, {"frames": 5})", ",", 1},
      {R"({"frames": 1}, {"quit": true}, {"frames": 5})", "", 0},
      {R"({"up": true})", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    TearDown();
    SetUp();
    ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.LoadText(std::string(R"({"steps": [)") + c.steps + "]}", error)) << error;
    FedFrames fed;
    int stepped = 0;
    for (int before = Time::frameCount; runner.Advance(*host); before = Time::frameCount, ++stepped)
      ASSERT_EQ(Time::frameCount, before + 1) << "one frame a call";
    const int atEnd = Time::frameCount;
    EXPECT_FALSE(runner.Advance(*host));
    EXPECT_EQ(Time::frameCount, atEnd) << "an ended script steps nothing";
    EXPECT_EQ(fed.frames, c.frames);
    EXPECT_EQ(stepped, fed.started ? static_cast<int>(std::count(fed.frames.begin(), fed.frames.end(), ',')) + 1 : 0);
    EXPECT_EQ(runner.status(), c.status);
    EXPECT_TRUE(host->quitting());
  }
}

}  // namespace
}  // namespace ws
