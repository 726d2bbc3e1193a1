#include "platform/XWindowLoss.h"

#include <SDL2/SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/WindowClient.h"

namespace ws {
namespace {

WindowClient* client_ = nullptr;
Window window_ = 0;
XErrorHandler previousErrors_ = nullptr;
XIOErrorHandler previousIO_ = nullptr;

// Called from inside an Xlib call that cannot go on: the save runs here, and
// nothing returns to Xlib, SDL or the driver, which would touch the display again.
[[noreturn]] void EndRun(const char* how) {
  WindowClient* client = client_;
  client_ = nullptr;
  if (client) client->Quit();
  std::fprintf(stderr, "woodshop: the window was %s from outside; the game was saved and ends\n", how);
  std::fflush(stderr);
  std::_Exit(0);
}

int OnConnectionLost(Display*) { EndRun("closed"); }

// A request on the window that is gone (drawing into it, most often); other
// errors are not the window's and go to whoever handled them before.
int OnError(Display* display, XErrorEvent* e) {
  if (client_ && window_ && e->resourceid == window_) EndRun("destroyed");
  return previousErrors_ ? previousErrors_(display, e) : 0;
}

}  // namespace

void XWindowLoss::Watch(SDL_Window* window, WindowClient& client) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  client_ = &client;
  window_ = info.info.x11.window;
  previousErrors_ = XSetErrorHandler(&OnError);
  previousIO_ = XSetIOErrorHandler(&OnConnectionLost);
}

void XWindowLoss::Stop() {
  if (!client_) return;
  XSetErrorHandler(previousErrors_);
  XSetIOErrorHandler(previousIO_);
  client_ = nullptr;
  window_ = 0;
}

}  // namespace ws

#else

namespace ws {

// No X server on this platform (the web) to take the window away.
void XWindowLoss::Watch(SDL_Window*, WindowClient&) {}
void XWindowLoss::Stop() {}

}  // namespace ws

#endif
