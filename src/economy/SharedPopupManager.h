#pragma once
// The process-wide references through which screens reach the shared popups
// and the coin counter. The game flow sets them when it wakes; each turns
// empty by itself when its object is destroyed, and all at a new run.
#include "engine/Handle.h"
#include "engine/ProcessValues.h"

namespace ws {

class ButtonVibration;
class CashInfoView;
class DailyBonusView;
class LoadingView;
class RatePopup;
class RewardChestView;
class SettingView;

class SharedPopupManager {
 public:
  static inline Handle<SettingView> settingPopup;
  static inline ProcessValue settingPopupReset_{settingPopup};
  static inline Handle<RatePopup> ratePopup;
  static inline ProcessValue ratePopupReset_{ratePopup};
  static inline Handle<LoadingView> loadingView;
  static inline ProcessValue loadingViewReset_{loadingView};
  static inline Handle<DailyBonusView> dailyBonusView;
  static inline ProcessValue dailyBonusViewReset_{dailyBonusView};
  static inline Handle<RewardChestView> rewardChestView;
  static inline ProcessValue rewardChestViewReset_{rewardChestView};
  static inline Handle<ButtonVibration> vibrationButton;
  static inline ProcessValue vibrationButtonReset_{vibrationButton};
  static inline Handle<CashInfoView> cashInfoView;
  static inline ProcessValue cashInfoViewReset_{cashInfoView};
};

}  // namespace ws
