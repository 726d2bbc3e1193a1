// The real window without a display server: the lathe opens, a scripted drag
// carves the log, and the screenshots show it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "WindowPicture.h"

namespace ws {
namespace {

// Wood: warm (red above blue) and not the cream backdrop.
bool Woody(Color32 c) { return c.r > c.b + 25 && c.r > 90; }

TEST(LatheWindowTest, ScriptedCarveShowsOnScreen) {
  const auto dir = std::filesystem::temp_directory_path() / ("woodshop-lathe-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto before = dir / "before.png", after = dir / "after.png";
  std::ofstream(dir / "carve.json") << R"({"steps": [
    {"frames": 30},
    {"screenshot": ")" << before.string() << R"("},
    {"down": [0.15, 0.25]},
    {"move": {"to": [0.3, 0.56], "seconds": 0.6}},
    {"move": {"to": [0.7, 0.56], "seconds": 2.0}},
    {"move": {"to": [0.7, 0.25], "seconds": 0.3}},
    {"up": true},
    {"frames": 20},
    {"screenshot": ")" << after.string() << R"("},
    {"expect": {"path": "level.step", "equals": "WoodturningCutStep"}},
    {"quit": true}]})";
  // Mesa's software driver keeps a few allocations until it unloads.
  const std::string cmd = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(WOODSHOP_BINARY) + " --play turning --data-dir " + dir.string() +
                          " --script " + (dir / "carve.json").string() + " > " + (dir / "out.txt").string() +
                          " 2> " + (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (status == 3 || status == 4) GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(status, 0) << std::ifstream(dir / "err.txt").rdbuf();

  const auto a = WindowPicture::Load(before), b = WindowPicture::Load(after);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, 540);
  // The log spans the middle of the screen; the backdrop is above and below it.
  const Color32 backdrop = a->At(0.5f, 0.8f);
  int woodSamples = 0, changed = 0;
  for (float fx = 0.2f; fx <= 0.8f; fx += 0.05f) {
    const Color32 logPixel = a->At(fx, 0.61f);
    if (Woody(logPixel) && ColorDifference(logPixel, backdrop) > 40) ++woodSamples;
    // The cut takes wood away along the upper edge of the log's lower half.
    for (float fy = 0.52f; fy <= 0.58f; fy += 0.01f)
      if (ColorDifference(a->At(fx, fy), b->At(fx, fy)) > 30) ++changed;
  }
  EXPECT_GE(woodSamples, 10) << "the log is wood-coloured and stands out from the backdrop";
  EXPECT_GE(changed, 10) << "the cut changed the picture";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws
