#pragma once
// The command line of the woodshop program.
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"

namespace ws {

struct AppOptions {
  bool headless = false;
  std::string dataDir;                 // empty: the platform default
  std::optional<DateTime> now;         // --now "YYYY-MM-DD HH:MM:SS"
  std::optional<unsigned long long> seed;
  std::optional<int> frames;           // run N frames at 1/60 s, then quit
  bool dumpState = false;
  std::string scriptPath;
  std::string play;                    // --play MODE (a name of GameModes)
  std::string autoplay;                // --autoplay MODE
  int levels = 1;
  std::string targetPath;
  int windowWidth = 540, windowHeight = 1170;
  bool windowGiven = false;            // --window was on the command line
  std::string screenshotPath;
  int afterFrames = 120;
  std::string remoteConfigPath;
  bool analyticsUnavailable = false;
  std::string ads = "normal";          // normal | none | offline | failing
  std::string review = "succeed";      // the local review service: succeed | fail
  std::string exportPiece;             // --export-piece ID: write that kept piece as a model
  std::string outPath;                 // --out FILE.glb | FILE.stl
  std::string recordPath;              // --record FILE: keep the run's touches and state hashes
  std::string replayPath;              // --replay FILE: play a recording back and check it
  bool verbose = false;
  bool help = false;
};

// Parses argv; on a bad argument returns nullopt and puts the reason in `error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
// The usage text printed for --help and after a bad argument.
const char* AppUsage();

}  // namespace ws
