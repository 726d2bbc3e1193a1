#include "services/ProcessState.h"

#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/ui/SafeArea.h"
#include "progress/OptionSetting.h"
#include "progress/UserData.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/MediatedAdsManager.h"
#include "services/RemoteConfigController.h"
#include "util/SingletonComponent.h"
#include "util/TouchUtility.h"

namespace ws {

void ProcessState::Reset(uint64_t seed) {
  UserData::Unload();
  UserData::SetClock(nullptr);
  OptionSetting::soundEnabled = OptionSetting::musicEnabled = OptionSetting::vibrateEnabled = true;
  StoredSettings::SetCurrent(nullptr);
  Haptics::SetCurrent(nullptr);

  Time::Reset();
  Random::InitState(seed);
  Input::Reset();
  TweenManager::Instance().KillAll();
  TouchUtility::SetEnabled(true);
  SafeArea::reservedBottomPixels = 0;
  ResetSingletonInstances();

  RemoteConfigController::ResetToDefaults();
  AdsEventManager::ClearAll();
  AdsPosition::Reset();
  MediatedAdsManager::ResetProcessState();
}

}  // namespace ws
