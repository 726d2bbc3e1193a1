#pragma once
// The process-wide registry through which screens reach the shared popups,
// and the references to the loading screen, the vibration switch and the coin
// counter. A popup's builder registers it in one line,
//   SharedPopupManager::Register(RatePopup::Build(scene, popups, star));
// and any screen finds it by its type, Get<RatePopup>(). Entries turn empty
// by themselves when their objects are destroyed, and all go at a new run.
#include <vector>

#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class ButtonVibration;
class CashInfoView;
class LoadingView;

class SharedPopupManager {
 public:
  static inline Handle<LoadingView> loadingView;
  static inline ProcessValue loadingViewReset_{loadingView};
  static inline Handle<ButtonVibration> vibrationButton;
  static inline ProcessValue vibrationButtonReset_{vibrationButton};
  static inline Handle<CashInfoView> cashInfoView;
  static inline ProcessValue cashInfoViewReset_{cashInfoView};

  // Adds `popup`, which takes the place of an earlier one of the same type; returns it.
  template <class P>
  static P& Register(P& popup) {
    std::erase_if(popups_, [](const Handle<PopupUI>& h) { return !h || dynamic_cast<P*>(h.Get()); });
    popups_.emplace_back(&popup);
    return popup;
  }
  // The registered popup of type P, or null.
  template <class P>
  static P* Get() {
    for (const Handle<PopupUI>& h : popups_)
      if (auto* p = dynamic_cast<P*>(h.Get())) return p;
    return nullptr;
  }

 private:
  static inline std::vector<Handle<PopupUI>> popups_;
  static inline ProcessValue popupsReset_{popups_};
};

}  // namespace ws
