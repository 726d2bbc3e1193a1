#pragma once
// Addresses on a desktop: every one is logged; an interactive window also
// hands it to the system (SDL_OpenURL). Headless runs, scripts and captures
// only log, so tests never start a browser.
#include <string>
#include <vector>

#include "engine/Browser.h"

namespace ws {

class DesktopBrowser final : public Browser {
 public:
  explicit DesktopBrowser(bool openWithSystem) : openWithSystem_(openWithSystem) {}

  // Takes "scheme://rest" of printable characters; anything else is refused with one log line.
  void OpenURL(std::string_view address) override;
  // Accepted so far, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool openWithSystem_;
  std::vector<std::string> opened_;
};

}  // namespace ws
