// Each step's done and reset ask for an interstitial, at their own advert
// position, from the player's level their remote value names on; below it
// they act at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "progress/UserData.h"
#include "services/AdsPosition.h"
#include "services/ProcessState.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/WoodturningPatternPaintStep.h"
#include "woodturning/WoodturningSpongeStep.h"
#include "woodturning/WoodturningSprayPaintStep.h"

namespace ws {
namespace {

using RC = RemoteConfigController;

// A handler over bare steps, listed as Initiate lists them (finishing steps or
// not), none of them begun: the controls read only which step is current.
WoodturningLevelHandler& Level(Scene& scene, bool finishing) {
  auto& h = scene.CreateObject("Level").AddComponent<WoodturningLevelHandler>();
  auto step = [&](auto* type) -> auto& {
    return scene.CreateObject("step").AddComponent<std::remove_pointer_t<decltype(type)>>();
  };
  h.stepCut = &step(static_cast<WoodturningCutStep*>(nullptr));
  h.steps.emplace_back(h.stepCut.Get());
  if (finishing) {
    h.stepSponge = &step(static_cast<WoodturningSpongeStep*>(nullptr));
    h.stepSpray = &step(static_cast<WoodturningSprayPaintStep*>(nullptr));
    h.stepPattern = &step(static_cast<WoodturningPatternPaintStep*>(nullptr));
    h.stepDecal = &step(static_cast<WoodturningDecalPaintStep*>(nullptr));
    for (StepBase* s : std::initializer_list<StepBase*>{h.stepSponge.Get(), h.stepSpray.Get(), h.stepPattern.Get(),
                                                        h.stepDecal.Get()})
      h.steps.emplace_back(s);
  }
  h.stepEvaluate = &step(static_cast<WoodturningEvaluateStep*>(nullptr));
  h.steps.emplace_back(h.stepEvaluate.Get());
  h.stepCount = static_cast<int>(h.steps.size());
  return h;
}

struct GateCase {
  int stepIndex;
  bool reset;  // the reset control, else done
  int32_t* fromLevel;
  const char* position;
};

TEST(WoodturningLevelGatesTest, EachControlAsksAtItsPositionFromItsRemoteLevelOn) {
  const GateCase cases[] = {
      {0, false, &RC::minLevelTurningShowAd, "woodturning_cut_done"},
      {1, false, &RC::minLevelSpongeShowAd, "woodturning_sponge_done"},
      {2, false, &RC::minLevelColorShowAd, "woodturning_spray_done"},
      {3, false, &RC::minLevelPatternShowAd, "woodturning_pattern_done"},
      {0, true, &RC::minLevelTurningResetShowAd, "woodturning_cut_reset"},
      {1, true, &RC::minLevelSpongeResetShowAd, "woodturning_sponge_reset"},
      {2, true, &RC::minLevelColorResetShowAd, "woodturning_spray_reset"},
      {3, true, &RC::minLevelPatternResetShowAd, "woodturning_patter_reset"},
      {4, true, &RC::minLevelDecalResetShowAd, "woodturning_decal_reset"},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.position);
    for (const int32_t level : {4, 5}) {
      ProcessState::Reset();
      // Every other threshold far above, so only this control's can open the gate.
      for (int32_t* other : {&RC::minLevelTurningShowAd, &RC::minLevelSpongeShowAd, &RC::minLevelColorShowAd,
                             &RC::minLevelPatternShowAd, &RC::minLevelTurningResetShowAd,
                             &RC::minLevelSpongeResetShowAd, &RC::minLevelColorResetShowAd,
                             &RC::minLevelPatternResetShowAd, &RC::minLevelDecalResetShowAd})
        *other = 100;
      *c.fromLevel = 5;
      UserData::current = std::make_unique<UserData>();
      UserData::current->woodturningLevel = level;
      ManualClock clock;
      Scene scene(clock);
      auto& handler = Level(scene, true);
      handler.stepIndex = c.stepIndex;
      if (c.reset)
        handler.ResetState();
      else
        handler.NextState();
      EXPECT_EQ(AdsPosition::positionInterstitial, level < 5 ? AdsPosition::none : c.position) << "level " << level;
    }
  }
  ProcessState::Reset();
}

TEST(WoodturningLevelGatesTest, DecalDoneAndTheEvaluationNeverWaitForAnAdvert) {
  ProcessState::Reset();
  UserData::current = std::make_unique<UserData>();
  UserData::current->woodturningLevel = 1000;
  ManualClock clock;
  Scene scene(clock);
  auto& handler = Level(scene, true);
  for (const int index : {4, 5}) {
    handler.stepIndex = index;
    handler.NextState();
    if (index == 5) handler.ResetState();
    EXPECT_EQ(AdsPosition::positionInterstitial, AdsPosition::none) << "step " << index;
  }
  ProcessState::Reset();
}

// The done that ends the step before the evaluation begins the evaluation:
// the decal's in the whole level, the cut's on the lathe alone; no other.
TEST(WoodturningLevelGatesTest, TheDoneBeforeTheEvaluationBeginsIt) {
  struct Case {
    bool finishing;
    int stepIndex;
    bool beginsEvaluation;
  };
  for (const Case c : {Case{true, 0, false}, Case{true, 3, false}, Case{true, 4, true}, Case{false, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "finishing " << c.finishing << ", step " << c.stepIndex);
    ProcessState::Reset();
    UserData::current = std::make_unique<UserData>();
    ManualClock clock;
    Scene scene(clock);
    auto& handler = Level(scene, c.finishing);
    handler.stepIndex = c.stepIndex;
    bool evaluating = false;
    handler.OnEvalute = [&] { evaluating = true; };
    handler.NextState();
    EXPECT_TRUE(handler.CurrentStep()->isCompleted) << "done ends the step";
    EXPECT_EQ(evaluating, c.beginsEvaluation);
  }
  ProcessState::Reset();
}

}  // namespace
}  // namespace ws
