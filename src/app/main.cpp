// woodshop: the game, in a window or headless (scripts, the built-in player).
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "app/AutoplayRun.h"
#include "app/PieceExportCommand.h"
#include "app/ReplayCommand.h"
#include "app/RunHeader.h"
#include "app/RunRecorder.h"
#include "app/ScenarioRunner.h"
#include "content/GameModes.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/WindowApp.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenRegistry.h"
#endif

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace {

// Standard output carries only JSON (dumps, results); the log goes to stderr.
void SetUpLog(bool verbose) {
  auto logger = spdlog::stderr_color_mt("woodshop");
  logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  spdlog::set_default_logger(logger);
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

void PrintDump(ws::GameHost& host) { std::printf("%s\n", host.DumpState().dump().c_str()); }

struct ScreenSize {
  int width, height;
};

// The screen a run plays on: --window when given, else the script's own (its
// default when it names none). A script's screen that gives way is logged.
ScreenSize PickScreen(const ws::AppOptions& o, const ws::ScenarioRunner* script) {
  if (!script) return {o.windowWidth, o.windowHeight};
  if (!o.windowGiven) return {script->screenWidth(), script->screenHeight()};
  if (script->statesScreen() && (script->screenWidth() != o.windowWidth || script->screenHeight() != o.windowHeight))
    ws::log::info("the script's screen {}x{} gives way to --window {}x{}", script->screenWidth(),
                  script->screenHeight(), o.windowWidth, o.windowHeight);
  return {o.windowWidth, o.windowHeight};
}

// Scripts, built-in players and --record runs are recorded (see RunRecorder::Close).
bool WantsRecording(const ws::AppOptions& o) {
  return !o.recordPath.empty() || !o.scriptPath.empty() || !o.autoplay.empty();
}

std::unique_ptr<ws::RunRecorder> StartRecording(const ws::AppOptions& o, int width, int height) {
  if (!WantsRecording(o)) return nullptr;
  return std::make_unique<ws::RunRecorder>(ws::RunHeader::For(o, width, height), o.recordPath);
}

// The mode's built-in player: one JSON line per level on standard output.
int RunAutoplay(const ws::AppOptions& o) {
  auto recorder = StartRecording(o, ws::Screen::width, ws::Screen::height);
  // Each line as its level ends: what a killed run had played is on record.
  const ws::AutoplayRun run = ws::AutoplayRun::Play(o, [](const nlohmann::ordered_json& line) {
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  });
  // A refused run leaves nothing behind, not even a recording.
  if (run.refused) return ws::GameHost::kFolderInUseStatus;
  const int status = run.lines.empty() ? 1 : 0;
  recorder->Finish(nullptr, run.Hashes());
  recorder->Close(status);
  return status;
}

int RunHeadless(ws::GameHost& host) {
  const ws::AppOptions& o = host.options();
  if (!o.autoplay.empty()) return RunAutoplay(o);
  ws::ScenarioRunner runner;
  const bool scripted = !o.scriptPath.empty();
  if (scripted) {
    std::string error;
    if (!runner.Load(o.scriptPath, error)) {
      std::fprintf(stderr, "woodshop: %s\n", error.c_str());
      return 2;
    }
  }
  const ScreenSize screen = PickScreen(o, scripted ? &runner : nullptr);
  ws::Screen::SetSize(screen.width, screen.height);
  auto recorder = StartRecording(o, ws::Screen::width, ws::Screen::height);
  host.SetRecorder(recorder.get());
  if (!host.Start()) return host.refused() ? ws::GameHost::kFolderInUseStatus : 1;
  int status = 0;
  if (!o.scriptPath.empty()) {
    status = runner.Run(host);
  } else if (o.frames) {
    for (int i = 0; i < *o.frames; ++i) host.Frame(1.0f / 60.0f);
    host.Quit();
  } else {
    host.Quit();
  }
  if (host.progressLost() && status == 0) status = ws::GameHost::kProgressLostStatus;
  if (recorder) {
    recorder->Finish(&host.scene());
    recorder->Close(status);
  }
  if (o.dumpState) PrintDump(host);
  return status;
}

}  // namespace

#if defined(__EMSCRIPTEN__)
static ws::GameHost* pageHost = nullptr;

// The page is the run: main returns with the browser calling the game's frames,
// so what they need is kept for the page's life. A script plays one of its
// frames an animation frame, recorded as on the desktop, each frame's line printed.
int RunInPage(const ws::AppOptions& parsed) {
  static ws::AppOptions options = parsed;
  static ws::ScenarioRunner runner;
  ws::WindowOptions w{.width = options.windowWidth, .height = options.windowHeight};
  const bool scripted = !options.scriptPath.empty();
  if (scripted) {
    std::string error;
    if (!runner.Load(options.scriptPath, error)) {
      std::fprintf(stderr, "woodshop: %s\n", error.c_str());
      return 2;
    }
    ws::RunHeader::Resolve(options);
  }
  static ws::GameHost host(options);
  pageHost = &host;
  if (scripted) {
    // The canvas is the page's to size; the recording names the script's screen.
    const ScreenSize screen = PickScreen(options, &runner);
    static std::unique_ptr<ws::RunRecorder> recorder = StartRecording(options, screen.width, screen.height);
    recorder->PrintFrames();
    host.SetRecorder(recorder.get());
    w.pageStep = [] {
      if (runner.Advance(host)) return true;
      int status = runner.status();
      if (host.progressLost() && status == 0) status = ws::GameHost::kProgressLostStatus;
      recorder->Finish(&host.scene());
      recorder->Close(status);
      if (options.dumpState) PrintDump(host);
      return false;
    };
  }
  return ws::RunWindowed(host, w);
}

// Read-only views of the running game for the page's own scripts (a browser test):
// the state dump a script's "dump" prints, and where a named element sits.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* woodshop_state() {
  static std::string text;
  text = pageHost && pageHost->started() ? pageHost->DumpState().dump() : "null";
  return text.c_str();
}

// The centre of the visible, interactable element of that name, as fractions of
// the screen with y from the bottom (as scripts give points), or null.
EMSCRIPTEN_KEEPALIVE const char* woodshop_locate(const char* name) {
  static std::string text;
  text = "null";
  if (!pageHost || !pageHost->started() || !name) return text.c_str();
  ws::SceneObject* o = pageHost->scene().System<ws::ScreenRegistry>().FindOnScreen(name);
  ws::EventSystem* es = ws::EventSystem::current();
  const auto rect = o && es ? es->ScreenRectOf(*o) : std::nullopt;
  if (!rect) return text.c_str();
  const ws::Vector2 c = rect->center();
  text = nlohmann::json::array({c.x / static_cast<float>(ws::Screen::width),
                                c.y / static_cast<float>(ws::Screen::height)}).dump();
  return text.c_str();
}
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ws::ParseAppOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "woodshop: %s\n\n%s", error.c_str(), ws::AppUsage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", ws::AppUsage());
    return 0;
  }
  if (options->headless && options->scriptPath.empty() && !options->frames && options->autoplay.empty() &&
      options->replayPath.empty() && options->exportPiece.empty()) {
    std::fprintf(stderr,
                 "woodshop: --headless needs --frames N, --script FILE, --autoplay MODE, --replay FILE or "
                 "--export-piece ID\n\n%s",
                 ws::AppUsage());
    return 2;
  }
  SetUpLog(options->verbose);
  if (!options->exportPiece.empty()) return ws::PieceExportCommand::Run(*options);
  if (!options->replayPath.empty()) return ws::ReplayCommand::Run(*options);
#if defined(__EMSCRIPTEN__)
  if (!options->headless) return RunInPage(*options);
#endif
  if (WantsRecording(*options)) ws::RunHeader::Resolve(*options);
  ws::GameHost host(*options);
  if (!options->headless) {
    ws::WindowOptions w{.width = options->windowWidth,
                        .height = options->windowHeight,
                        .screenshotPath = options->screenshotPath,
                        .afterFrames = options->afterFrames,
                        .frames = options->frames.value_or(0)};
    ws::ScenarioRunner runner;
    if (!options->scriptPath.empty()) {
      std::string scriptError;
      if (!runner.Load(options->scriptPath, scriptError)) {
        std::fprintf(stderr, "woodshop: %s\n", scriptError.c_str());
        return 2;
      }
      const ScreenSize screen = PickScreen(*options, &runner);
      w.width = screen.width;
      w.height = screen.height;
      w.screenshotPath.clear();
      w.script = [&runner, &host] { return host.refused() ? ws::GameHost::kFolderInUseStatus : runner.Run(host); };
    }
    auto recorder = StartRecording(*options, w.width, w.height);
    host.SetRecorder(recorder.get());
    int status = ws::RunWindowed(host, w);
    // A refused run showed why and leaves nothing behind, not even a recording.
    if (host.refused()) return ws::GameHost::kFolderInUseStatus;
    if (host.progressLost() && status == 0) status = ws::GameHost::kProgressLostStatus;
    if (recorder) {
      recorder->Finish(host.started() ? &host.scene() : nullptr);
      recorder->Close(status);
    }
    if (options->dumpState && status == 0) PrintDump(host);
    return status;
  }
  return RunHeadless(host);
}
