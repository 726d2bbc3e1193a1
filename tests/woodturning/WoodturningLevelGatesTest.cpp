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
#include "woodturning/WoodturningLevelHandler.h"

namespace ws {
namespace {

using RC = RemoteConfigController;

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
      auto& handler = scene.CreateObject("Level").AddComponent<WoodturningLevelHandler>();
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
  auto& handler = scene.CreateObject("Level").AddComponent<WoodturningLevelHandler>();
  for (const int index : {4, 5}) {
    handler.stepIndex = index;
    handler.NextState();
    if (index == 5) handler.ResetState();
    EXPECT_EQ(AdsPosition::positionInterstitial, AdsPosition::none) << "step " << index;
  }
  ProcessState::Reset();
}

}  // namespace
}  // namespace ws
