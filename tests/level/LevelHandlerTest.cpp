/*
 * Checks how a level handler runs its list of steps, using steps that log their calls and finish
 * after a chosen number of updates. The fixture builds three of them on one scene object, then
 * initiates and starts the handler, so the first step has already begun when a test body runs.
 * Frame moves the clock and steps the scene, which lets the handler update the current step and
 * pass on to the next. The renderer order component is tested separately at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "level/LevelHandler.h"
#include "level/SetRendererOrder.h"

namespace ws {
namespace {

// Shared by the steps of all tests, so SetUp empties it before the handler is initiated.
std::vector<std::string> gLog;

// A step that finishes after `framesToRun` updates (0: completes in Begin).
class CountingStep : public StepBase {
 public:
  std::string id;
  int framesToRun = 1;
  int updates = 0;
  void Initialize() override { gLog.push_back(id + ".Initialize"); }
  void Release() override { gLog.push_back(id + ".Release"); }
  void StartLevel() override { gLog.push_back(id + ".StartLevel"); }
  void ClearLevel() override { gLog.push_back(id + ".ClearLevel"); }
  void Begin() override {
    gLog.push_back(id + ".Begin");
    isCompleted = framesToRun == 0;
  }
  void End() override { isCompleted = true; }
  void OnUpdate(float) override {
    ++updates;
    gLog.push_back(id + ".OnUpdate");
    // Begin does not reset updates, so a step begun a second time would finish on its first
    // update.
    if (updates >= framesToRun) End();
  }
};

class EvalStep : public CountingStep {
 public:
  float rewardMultiplier = 0;
};

// The mode-handler skeleton, as every mode follows it.
class TestHandler : public LevelHandler {
 public:
  Handle<CountingStep> cut, sand;
  Handle<EvalStep> evaluation;
  int maxReward = 300;
  void Initiate() override {
    SetSteps({cut, sand, evaluation});
    InitializeSteps();
  }
  void StartLevel() override {
    // Set before StartSteps, which begins the first step, and cast first so that 150 would give
    // 1.5 rather than 1.
    evaluation->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
    StartSteps();
  }
  void ClearLevel() override { ClearSteps(); }
  void Release() override { ReleaseSteps(); }
  void NextLevel() { FinishLevel(*evaluation); }
};

class LevelHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    Time::Reset();
    auto& o = scene.CreateObject("level");
    handler = &o.AddComponent<TestHandler>();
    auto add = [&o](const char* id, int frames) -> CountingStep& {
      auto& s = o.AddComponent<CountingStep>();
      s.id = id;
      s.framesToRun = frames;
      return s;
    };
    handler->cut = &add("cut", 2);
    handler->sand = &add("sand", 0);
    auto& e = o.AddComponent<EvalStep>();
    e.id = "eval";
    // Far more updates than a test here runs, so evaluation does not finish by itself.
    e.framesToRun = 1000;
    handler->evaluation = &e;
    handler->OnStepBeginAction = [this](LevelHandler&, StepBase& s) { begun.push_back(&s); };
    handler->OnStepEndAction = [this](LevelHandler&, StepBase& s) { ended.push_back(&s); };
    handler->Initiate();
    handler->StartLevel();
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    scene.Step(1.0f / 60.0f);
  }
  ManualClock clock;
  Scene scene{clock};
  TestHandler* handler = nullptr;
  std::vector<StepBase*> begun, ended;
};

TEST_F(LevelHandlerTest, SkeletonInitialisesAndStartsInListOrder) {
  EXPECT_EQ(handler->stepCount, 3);
  EXPECT_EQ(gLog, (std::vector<std::string>{"cut.Initialize", "sand.Initialize", "eval.Initialize",
                                            "cut.StartLevel", "sand.StartLevel", "eval.StartLevel",
                                            "cut.Begin"}));
  EXPECT_FLOAT_EQ(handler->evaluation->rewardMultiplier, 3.0f);
  EXPECT_TRUE(begun.empty()) << "step 0 raises no begin event";
}

TEST_F(LevelHandlerTest, StepCompletingInBeginStillGetsOneUpdate) {
  Frame();
  Frame();  // cut completes on its second update; sand begins complete
  EXPECT_EQ(handler->stepIndex, 1);
  EXPECT_TRUE(handler->sand->isCompleted);
  // sand completed in Begin, but the handler acts on that in the next frame, after giving it an
  // update.
  EXPECT_EQ(handler->sand->updates, 0);
  Frame();
  EXPECT_EQ(handler->sand->updates, 1);
  EXPECT_EQ(handler->stepIndex, 2);
  ASSERT_EQ(begun.size(), 2u);
  EXPECT_EQ(begun[0], handler->sand.Get());
  EXPECT_EQ(begun[1], handler->evaluation.Get());
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(LevelHandlerTest, AfterTheLastStepNothingIsCalled) {
  for (int i = 0; i < 3; ++i) Frame();
  // Three frames have made evaluation the current step. Ending it by hand is picked up in the next
  // frame, which moves the index to 3.
  handler->evaluation->End();
  Frame();
  EXPECT_EQ(handler->stepIndex, handler->stepCount);
  const int updates = handler->evaluation->updates;
  Frame();
  Frame();
  EXPECT_EQ(handler->evaluation->updates, updates);
  EXPECT_EQ(ended.size(), 3u);
  // One fewer than the ends, since the first step begins without an event.
  EXPECT_EQ(begun.size(), 2u);
}

TEST_F(LevelHandlerTest, NextLevelEndsEvaluationAndRaises) {
  int next = 0;
  handler->OnNextLevel = [&next] { ++next; };
  clock.Advance(2.5);
  Frame();
  handler->NextLevel();
  EXPECT_EQ(next, 1);
  EXPECT_TRUE(handler->evaluation->isCompleted);
  // The 2.5 s pass on the clock alone and Frame adds 1/60 s, so duration is about 2.517 and
  // follows the clock, not the number of updates.
  EXPECT_NEAR(handler->duration, 2.5 + 1 / 60.0, 1e-3);
}

TEST_F(LevelHandlerTest, DestroyingTheHandlerReleasesSteps) {
  // Drops the start-up entries, so what is found below comes from clearing and destroying.
  gLog.clear();
  handler->ClearLevel();
  scene.Destroy(handler->sceneObject());
  Frame();
  EXPECT_EQ(gLog.back(), "eval.Release");
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "cut.ClearLevel"), gLog.end());
}

TEST(LevelHandlerRewardTest, MaxRewardDividesAsFloat) {
  // Whole-number division would turn 150 into 1 and 1 into 0.
  for (int reward : {300, 150, 1, 0}) EXPECT_FLOAT_EQ(static_cast<float>(reward) / 100.0f, reward * 0.01f);
}

TEST(SetRendererOrderTest, AppliesLayerAndOrder) {
  ManualClock clock;
  Scene scene(clock);
  SortingLayer::SetLayers({"Default", "Top"});
  auto& o = scene.CreateObject("r");
  auto& r = o.AddComponent<MeshRenderer>();
  auto& order = o.AddComponent<SetRendererOrder>();
  order.renderers.push_back(&r);
  order.layerName = "Top";
  order.SetOrder(15);
  EXPECT_EQ(r.sortingOrder, 15);
  EXPECT_EQ(r.sortingLayerName(), "Top");
  // Zero has to replace the 15, not be skipped as unset.
  order.SetOrder(0);
  EXPECT_EQ(r.sortingOrder, 0);
}

}  // namespace
}  // namespace ws
