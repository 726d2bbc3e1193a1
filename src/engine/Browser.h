#pragma once
// Opens an address in the device's browser or store app. The app sets the
// process-wide facility at start; without one, nothing opens.
#include <string_view>

#include "engine/ProcessValues.h"

namespace ws {

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void OpenURL(std::string_view address) = 0;

  static Browser* Current() { return current_; }
  // `browser` must outlive its use; nullptr removes it.
  static void SetCurrent(Browser* browser) { current_ = browser; }

 private:
  static inline Browser* current_ = nullptr;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
