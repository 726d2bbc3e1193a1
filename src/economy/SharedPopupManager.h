#pragma once
// The process-wide references through which screens reach the shared popups
// and the coin counter. The game flow sets them when it wakes; each turns
// empty by itself when its object is destroyed.
#include "engine/Handle.h"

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
  static inline Handle<RatePopup> ratePopup;
  static inline Handle<LoadingView> loadingView;
  static inline Handle<DailyBonusView> dailyBonusView;
  static inline Handle<RewardChestView> rewardChestView;
  static inline Handle<ButtonVibration> vibrationButton;
  static inline Handle<CashInfoView> cashInfoView;

  // Forgets every reference (a new run, a test).
  static void Reset() {
    settingPopup.Reset();
    ratePopup.Reset();
    loadingView.Reset();
    dailyBonusView.Reset();
    rewardChestView.Reset();
    vibrationButton.Reset();
    cashInfoView.Reset();
  }
};

}  // namespace ws
