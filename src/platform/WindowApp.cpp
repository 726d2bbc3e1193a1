#include "platform/WindowApp.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/WindowClient.h"

namespace ws {

int RunWindowed(WindowClient& client, const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr,
                 "woodshop: no display available (%s). Run without a window: woodshop --headless --frames 60 "
                 "--dump-state\n",
                 SDL_GetError());
    return 3;
  }
  SDL_Quit();
  std::fprintf(stderr, "woodshop: the window is not available in this build\n");
  return 3;
}

}  // namespace ws
