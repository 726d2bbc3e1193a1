// woodshop: the game, in a window or headless (scripts, the built-in player).
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "app/PieceExportCommand.h"
#include "app/ScenarioRunner.h"
#include "content/GameModes.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/WindowApp.h"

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

// The mode's built-in player: one JSON line per level on standard output.
int RunAutoplay(const ws::AppOptions& o) {
  const ws::GameMode* mode = ws::GameModes::Find(o.autoplay);
  if (!mode) return 2;
  const auto lines = mode->autoplay({.assetsDir = WOODSHOP_ASSETS_DIR,
                                     .targetPath = o.targetPath,
                                     .levels = o.levels,
                                     .seed = o.seed});
  for (const auto& line : lines) std::printf("%s\n", line.dump().c_str());
  return lines.empty() ? 1 : 0;
}

int RunHeadless(ws::GameHost& host) {
  const ws::AppOptions& o = host.options();
  if (!o.autoplay.empty()) return RunAutoplay(o);
  ws::ScenarioRunner runner;
  if (!o.scriptPath.empty()) {
    std::string error;
    if (!runner.Load(o.scriptPath, error)) {
      std::fprintf(stderr, "woodshop: %s\n", error.c_str());
      return 2;
    }
    ws::Screen::SetSize(runner.screenWidth(), runner.screenHeight());
  }
  if (!host.Start()) return 1;
  int status = 0;
  if (!o.scriptPath.empty()) {
    status = runner.Run(host);
  } else if (o.frames) {
    for (int i = 0; i < *o.frames; ++i) host.Frame(1.0f / 60.0f);
    host.Quit();
  } else {
    host.Quit();
  }
  if (o.dumpState) PrintDump(host);
  return status;
}

}  // namespace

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
  if (options->headless && options->scriptPath.empty() && !options->frames && options->autoplay.empty()) {
    std::fprintf(stderr, "woodshop: --headless needs --frames N, --script FILE or --autoplay MODE\n\n%s",
                 ws::AppUsage());
    return 2;
  }
  SetUpLog(options->verbose);
  if (!options->exportPiece.empty()) return ws::PieceExportCommand::Run(*options);
  ws::GameHost host(*options);
  if (!options->headless) {
    ws::WindowOptions w{.width = options->windowWidth,
                        .height = options->windowHeight,
                        .screenshotPath = options->screenshotPath,
                        .afterFrames = options->afterFrames};
    ws::ScenarioRunner runner;
    if (!options->scriptPath.empty()) {
      std::string scriptError;
      if (!runner.Load(options->scriptPath, scriptError)) {
        std::fprintf(stderr, "woodshop: %s\n", scriptError.c_str());
        return 2;
      }
      // The script's screen is the window's size.
      w.width = runner.screenWidth();
      w.height = runner.screenHeight();
      w.screenshotPath.clear();
      w.script = [&runner, &host] { return runner.Run(host); };
    }
    const int status = ws::RunWindowed(host, w);
    if (options->dumpState && status == 0) PrintDump(host);
    return status;
  }
  return RunHeadless(host);
}
