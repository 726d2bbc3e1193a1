// What the window tells the game about itself: only minimising or hiding it is
// the background; losing the focus only saves; the back key and the wheel.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "WindowTestSupport.h"

namespace ws::testing {
namespace {

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST_F(WindowSmokeTest, FocusSavesOnlyMinimisingPausesAndBackAndWheelReachTheGame) {
  SceneClient client;
  client.build = [](Scene& s) { AddCamera(s, {0.2f, 0.2f, 0.2f, 1}); };
  client.onFrame = [](Scene&, int frame) {
    switch (frame) {
      case 2:
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
      case 3:
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        break;
      case 4: {
        PushKey(SDLK_ESCAPE);
        PushKey(SDLK_AC_BACK);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 2;
        SDL_PushEvent(&wheel);
        break;
      }
      default:
        break;
    }
  };
  OffscreenFrame f;
  if (!Run(client, 8, f)) return;
  EXPECT_EQ(client.focusLosses, 2);
  EXPECT_EQ(client.pauses, (std::vector<bool>{true, false})) << "the focus alone is not the background";
  EXPECT_EQ(client.backs, 2);
  ASSERT_EQ(client.scrolls.size(), 1u);
  EXPECT_GT(client.scrolls[0].y, 0);
}

}  // namespace
}  // namespace ws::testing
