#include "platform/OpenUrl.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace ws {

bool OpenUrl(const std::string& url) {
  // Only web addresses leave the game: nothing read from outside may start a program.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log::warn("not opening '{}': not a web address", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warn("cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace ws
