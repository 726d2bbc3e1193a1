#include "platform/WindowApp.h"

#include <SDL2/SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "platform/GLRenderer.h"
#include "engine/SystemInfo.h"
#include "platform/BrowserStorage.h"
#include "platform/FramePacer.h"
#include "platform/GLWindow.h"
#include "platform/WindowClient.h"
#include "platform/WindowInput.h"
#include "platform/XWindowLoss.h"

namespace ws {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// The game's background notices: paused while minimised or hidden, each
// change told once.
class PauseState {
 public:
  explicit PauseState(WindowClient& c) : client_(c) {}
  void SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    client_.Pause(hidden);
  }
  bool hidden() const { return hidden_; }

 private:
  WindowClient& client_;
  bool hidden_ = false;
};

class WindowRun {
 public:
  WindowRun(WindowClient& client, const WindowOptions& options, GLWindow& window, GLRenderer& renderer)
      : client_(client), options_(options), window_(window), renderer_(renderer), pause_(client) {
    RefreshSize();
  }

  int Loop();
#if defined(__EMSCRIPTEN__)
  // The browser's animation frames drive the run from now on.
  void StartInBrowser();
#endif
  // Runs `script` with every frame the client steps drawn and shown.
  int RunScript(const std::function<int()>& script);
  // Draws the current state and writes it as a PNG (the scenario's screenshot step).
  bool Screenshot(const std::string& path);
  // Draws the current state and shows it, outside the loop (a cover while the client builds).
  void Show() {
    Draw();
    window_.Swap();
  }

 private:
  void Pump();
  void RefreshSize();
  // One turn of the browser's animation frames.
  void BrowserFrame();
  // A material's program that fails to build (after the first frame) ends the run as one
  // that fails at the start does.
  void Draw() {
    renderer_.Render(Scene::Active(), metrics_.drawableWidth, metrics_.drawableHeight);
    if (renderer_.error().empty() || failed_) return;
    failed_ = true;
    std::fprintf(stderr, "woodshop: the renderer's shaders do not build on %s: %s\n", window_.description().c_str(),
                 renderer_.error().c_str());
    client_.Quit();
  }
  int Capture();

  WindowClient& client_;
  const WindowOptions& options_;
  GLWindow& window_;
  GLRenderer& renderer_;
  PauseState pause_;
  WindowInput input_;
  WindowMetrics metrics_;
  std::vector<Color32> pixels_;
  Uint64 lastFrame_ = 0;
  bool firstFrameMarked_ = false;
  bool failed_ = false;
};

void WindowRun::RefreshSize() {
  window_.WindowSize(metrics_.windowWidth, metrics_.windowHeight);
  window_.DrawableSize(metrics_.drawableWidth, metrics_.drawableHeight);
  metrics_.drawableWidth = std::max(1, metrics_.drawableWidth);
  metrics_.drawableHeight = std::max(1, metrics_.drawableHeight);
  Screen::SetSize(metrics_.drawableWidth, metrics_.drawableHeight);
}

void WindowRun::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input_.Handle(e, metrics_)) continue;
    switch (e.type) {
      case SDL_QUIT:
        client_.Quit();
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) client_.Back();
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // One notch scrolls about a finger's short flick.
        constexpr float kPixelsPerNotch = 60;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        client_.Scroll(WindowInput::MouseToScreen(x, y, metrics_),
                       Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * kPixelsPerNotch * flip);
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        input_.CancelAll();
        pause_.SetHidden(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause_.SetHidden(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            client_.Quit();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.CancelAll();
            client_.FocusLost();
            break;
#if !defined(__EMSCRIPTEN__)  // the page's visibility is told at once, by its own callback
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            input_.CancelAll();
            pause_.SetHidden(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            pause_.SetHidden(false);
            break;
#endif
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

int WindowRun::Capture() {
  GLRenderer::ReadPixels(metrics_.drawableWidth, metrics_.drawableHeight, pixels_);
  int status = 0;
  if (options_.onCapture) options_.onCapture(metrics_.drawableWidth, metrics_.drawableHeight, pixels_);
  if (!options_.screenshotPath.empty()) {
    if (PngCodec::EncodeToFile(options_.screenshotPath, metrics_.drawableWidth, metrics_.drawableHeight, pixels_)) {
      log::info("screenshot written to {}", options_.screenshotPath);
    } else {
      std::fprintf(stderr, "woodshop: could not write the screenshot %s\n", options_.screenshotPath.c_str());
      status = 1;
    }
  }
  client_.Quit();
  return status;
}

int WindowRun::RunScript(const std::function<int()>& script) {
  client_.SetPresenter([this] {
    Pump();
    Draw();
    window_.Swap();
  });
  const int status = script();
  client_.SetPresenter(nullptr);
  return status;
}

bool WindowRun::Screenshot(const std::string& path) {
  Draw();
  GLRenderer::ReadPixels(metrics_.drawableWidth, metrics_.drawableHeight, pixels_);
  return PngCodec::EncodeToFile(path, metrics_.drawableWidth, metrics_.drawableHeight, pixels_);
}

void WindowRun::BrowserFrame() {
  Pump();
  const Uint64 now = SDL_GetPerformanceCounter();
  const double elapsed = static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastFrame_ = now;
  // A hidden page gets no frames; it comes back to a normal step, not one huge one.
  if (pause_.hidden()) return;
  if (options_.pageStep) {
    // Its end (a quit among them) is its own to tell.
    if (!options_.pageStep()) {
#if defined(__EMSCRIPTEN__)
      emscripten_cancel_main_loop();
#endif
      return;
    }
  } else {
    if (client_.quitting()) return;
    client_.Frame(std::min(static_cast<float>(elapsed), Time::maximumDeltaTime));
  }
  Draw();
  window_.Swap();
#if defined(__EMSCRIPTEN__)
  // The page's own measure of its start: the mark of the first frame handed to the browser.
  if (!firstFrameMarked_) EM_ASM({ performance.mark('woodshop-first-frame'); });
  firstFrameMarked_ = true;
#endif
}

#if defined(__EMSCRIPTEN__)
void WindowRun::StartInBrowser() {
  lastFrame_ = SDL_GetPerformanceCounter();
  // A hidden page gets no animation frames, so its pause (and the save it makes)
  // cannot wait for the next one: it runs in the page's own event, which is also
  // the last one a closing tab is sure to get.
  emscripten_set_visibilitychange_callback(this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* run) {
    auto& self = *static_cast<WindowRun*>(run);
    if (e->hidden) self.input_.CancelAll();
    self.pause_.SetHidden(e->hidden);
    // What was written since the last save (the event log) goes too.
    if (e->hidden) BrowserStorage::Persist();
    return EM_FALSE;
  });
  emscripten_set_main_loop_arg([](void* run) { static_cast<WindowRun*>(run)->BrowserFrame(); }, this, 0, false);
}
#endif

int WindowRun::Loop() {
  const bool capturing = !options_.screenshotPath.empty() || options_.onCapture;
  const int captureAfter = std::max(0, options_.afterFrames);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  FramePacer pacer(SDL_GetPerformanceFrequency());
  const bool fixed = capturing || options_.frames > 0;
  const int lastFrame = capturing ? captureAfter : options_.frames;
  int frames = 0;
  while (!client_.quitting()) {
    Pump();
    if (client_.quitting()) break;
    if (fixed) {
      if (frames < lastFrame) {
        client_.Frame(kStep);
        ++frames;
      }
      if (client_.quitting()) break;
      Draw();
      if (frames >= lastFrame && capturing) return Capture();
      window_.Swap();
      if (frames >= lastFrame) client_.Quit();
      continue;
    }
    if (pause_.hidden()) {
      // Nothing shows: wait for the window to come back instead of spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    // One game frame per drawn frame, with the time it really took (capped, so
    // a stall does not become one huge step); only the fixed physics steps catch up.
    // At most the target rate besides the swap interval, which a software driver ignores.
    if (const uint32_t wait = pacer.MillisecondsToWait(SDL_GetPerformanceCounter(), Time::targetFrameRate)) {
      SDL_Delay(wait);
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / freq;
    last = now;
    client_.Frame(std::min(static_cast<float>(elapsed), Time::maximumDeltaTime));
    if (client_.quitting()) break;
    Draw();
    window_.Swap();
  }
  return failed_ ? 4 : 0;
}

}  // namespace

int RunWindowed(WindowClient& client, const WindowOptions& options) {
  // Touches are touches and the mouse is the mouse: no synthetic doubles.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  auto noDisplay = [](const char* why) {
    std::fprintf(stderr,
                 "woodshop: no display available (%s). Run without a window: woodshop --headless --frames 60 "
                 "--dump-state\n",
                 why);
    return 3;
  };
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
  // Without a display SDL falls back to its offscreen driver: a window nobody
  // sees, running for ever. It is wanted only when asked for, or to capture.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool offscreenWanted = (asked && SDL_strcasecmp(asked, "offscreen") == 0) ||
                               !options.screenshotPath.empty() || options.onCapture;
  if (driver && SDL_strcasecmp(driver, "offscreen") == 0 && !offscreenWanted) {
    SDL_Quit();
    return noDisplay("only the offscreen video driver works here");
  }
  // What the frames need, in one place: on the web it outlives this call.
  struct Session {
    WindowOptions options;
    GLWindow window;
    GLRenderer renderer;
    std::optional<WindowRun> run;
  };
  auto session = std::make_unique<Session>();
  session->options = options;
  GLWindow& window = session->window;
  GLRenderer& renderer = session->renderer;
  std::string error;
  window = GLWindow::Open({.width = options.width, .height = options.height, .vsync = options.vsync}, error);
  if (!window) {
    std::fprintf(stderr, "woodshop: cannot create an OpenGL 3.3 or GLES 3.0 context (%s). Run without a window: "
                 "woodshop --headless\n", error.c_str());
    SDL_Quit();
    return 4;
  }
  if (!renderer.Init(window.dialect(), error)) {
    std::fprintf(stderr, "woodshop: the renderer's shaders do not build on %s: %s\n", window.description().c_str(),
                 error.c_str());
    window.Close();
    SDL_Quit();
    return 4;
  }
  log::info("window {}x{}: {}", options.width, options.height, window.description());
  SystemInfo::graphicsDeviceType = window.dialect() == GLSLDialect::ES300 ? "OpenGLES3" : "OpenGLCore";

  int status = 0;
  XWindowLoss::Watch(window.window(), client);
  {
    WindowRun& run = session->run.emplace(client, session->options, window, renderer);
    client.SetScreenshotter([&run](const std::string& path) { return run.Screenshot(path); });
#if !defined(__EMSCRIPTEN__)  // a page shows nothing before it hands its first frame back
    client.SetCoverPresenter([&run] { run.Show(); });
#endif
    const bool started = client.Start();
    client.SetCoverPresenter(nullptr);
    if (!started) {
      status = 1;
    } else if (options.script) {
      status = run.RunScript(options.script);
    } else {
#if defined(__EMSCRIPTEN__)
      // The page is the run: the browser calls a frame for each of its animation
      // frames once this returns, and the session lives as long as the page.
      run.StartInBrowser();
      session.release();
      return 0;
#else
      status = run.Loop();
#endif
    }
    client.SetScreenshotter(nullptr);
    session->run.reset();
  }
  XWindowLoss::Stop();
  renderer.Shutdown();
  window.Close();
  SDL_Quit();
  return status;
}

}  // namespace ws
