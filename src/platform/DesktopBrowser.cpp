/*
 * Checks an address, records and logs it, and hands it to the system through SDL when the window
 * was set up to do so. A refused address is neither recorded nor opened.
 */
#include "platform/DesktopBrowser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace ws {
namespace {

// The address reaches a system helper: only a plain scheme and printable text.
bool Acceptable(std::string_view a) {
  const size_t colon = a.find("://");
  if (colon == std::string_view::npos || colon == 0 || colon + 3 >= a.size()) return false;
  const auto isScheme = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
  if (!std::all_of(a.begin(), a.begin() + static_cast<long>(colon), isScheme)) return false;
  return std::all_of(a.begin(), a.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace

void DesktopBrowser::OpenURL(std::string_view address) {
  if (!Acceptable(address)) {
    log::warn("browser: refused an address that is not scheme://text ({} characters)", address.size());
    return;
  }
  opened_.emplace_back(address);
  log::info("browser: open {}", address);
  // The stored copy is used because SDL needs a terminated string, which a string_view does not
  // promise.
  if (openWithSystem_ && SDL_OpenURL(opened_.back().c_str()) != 0)
    log::warn("browser: the system could not open it: {}", SDL_GetError());
}

}  // namespace ws
