#pragma once
// A window the X server takes away from outside (a kill of the client, the
// window destroyed by another program) ends the run the way closing it
// would: the quit notice (the game saves), one line, exit status 0. Left to
// Xlib, the first failing call prints an X error and exits without saving.
struct SDL_Window;

namespace ws {

class WindowClient;

class XWindowLoss {
 public:
  // Watches `window` while the run lasts; nothing when it is not on X11.
  static void Watch(SDL_Window* window, WindowClient& client);
  // Forgets the window before it is closed on purpose.
  static void Stop();
};

}  // namespace ws
