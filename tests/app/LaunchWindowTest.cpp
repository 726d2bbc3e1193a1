// The game from launch in the real window without a display server: the
// loading screen, the menu, an offer, a level and back, checked by pixels.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "WindowPicture.h"

namespace ws {
namespace {

// Samples of a band of rows that pass `test`.
template <class Test>
int Count(const WindowPicture& p, float y0, float y1, Test test) {
  int n = 0;
  for (float fy = y0; fy <= y1; fy += 0.01f)
    for (float fx = 0.05f; fx <= 0.95f; fx += 0.05f) n += test(p.At(fx, fy)) ? 1 : 0;
  return n;
}

bool Near(Color32 c, int r, int g, int b) { return ColorDifference(c, {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255}) < 60; }
bool Tomato(Color32 c) { return Near(c, 0xF0, 0x64, 0x4A); }
bool Sun(Color32 c) { return Near(c, 0xFF, 0xC5, 0x31); }
bool Cream(Color32 c) { return Near(c, 0xF6, 0xEB, 0xDD); }
// Wood: warm (red above blue), darker than the cream paper, not the sun-yellow bar.
bool Woody(Color32 c) { return c.r > c.b + 40 && c.g < 205 && !Sun(c); }

TEST(LaunchWindowTest, LoadingMenuOfferLevelAndBack) {
  const auto dir = std::filesystem::temp_directory_path() / ("woodshop-launch-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto shot = [&dir](const char* name) { return (dir / name).string(); };
  std::ofstream(dir / "launch.json") << R"({"screen": [540, 1170], "steps": [
    {"frames": 90},
    {"screenshot": ")" << shot("loading.png") << R"("},
    {"expect": {"path": "screens", "contains": "LoadingView"}},
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 15}},
    {"wait": 0.5},
    {"screenshot": ")" << shot("menu.png") << R"("},
    {"press": "buttonWoodturning"},
    {"wait": 0.6},
    {"screenshot": ")" << shot("offers.png") << R"("},
    {"press": "offer0"},
    {"wait": 1},
    {"expect": {"path": "level.step", "equals": "WoodturningCutStep"}},
    {"screenshot": ")" << shot("level.png") << R"("},
    {"press": "buttonDone"}, {"wait": 1},
    {"expect": {"path": "level.step", "equals": "WoodturningSpongeStep"}},
    {"press": "buttonDone"}, {"wait": 1.5},
    {"press": "buttonDone"}, {"wait": 1},
    {"press": "buttonDone"}, {"wait": 1},
    {"expect": {"path": "level.step", "equals": "WoodturningDecalPaintStep"}},
    {"press": "buttonDone"},
    {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 6}},
    {"wait": 4},
    {"screenshot": ")" << shot("reward.png") << R"("},
    {"press": "buttonContinue"},
    {"until": {"path": "level", "equals": null, "timeout": 10}},
    {"expect": {"path": "userData.passCount", "equals": 1}},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"]}},
    {"wait": 0.5},
    {"screenshot": ")" << shot("back.png") << R"("},
    {"quit": true}]})";
  // Mesa's software driver keeps a few allocations until it unloads.
  const std::string cmd = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(WOODSHOP_BINARY) + " --ads none --data-dir " + dir.string() + " --script " +
                          (dir / "launch.json").string() + " > " + (dir / "out.txt").string() + " 2> " +
                          (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (status == 3 || status == 4) GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(status, 0) << std::ifstream(dir / "out.txt").rdbuf() << std::ifstream(dir / "err.txt").rdbuf();
  // The sound device opens while the first frame is made and takes over after it.
  std::stringstream log;
  log << std::ifstream(dir / "err.txt").rdbuf();
  EXPECT_NE(log.str().find("audio: output 'openal'"), std::string::npos) << log.str();

  const auto loading = WindowPicture::Load(dir / "loading.png"), menu = WindowPicture::Load(dir / "menu.png");
  const auto offers = WindowPicture::Load(dir / "offers.png");
  const auto level = WindowPicture::Load(dir / "level.png"), back = WindowPicture::Load(dir / "back.png");
  ASSERT_TRUE(loading && menu && offers && level && back);
  // Cream paper with the sun-yellow bar partly filled, no workshop yet.
  EXPECT_TRUE(Cream(loading->At(0.5f, 0.8f)));
  EXPECT_GE(Count(*loading, 0.42f, 0.45f, Sun), 2) << "the bar has begun to fill";
  EXPECT_EQ(Count(*loading, 0.3f, 0.5f, Woody), 0);
  // The menu: the log on the lathe in the middle, the tomato start button below.
  for (const WindowPicture* p : {&*menu, &*back}) {
    EXPECT_GE(Count(*p, 0.42f, 0.48f, Woody), 20) << "the log and the table show";
    EXPECT_GE(Count(*p, 0.19f, 0.23f, Tomato), 10) << "the start button shows";
  }
  // The offers: the cards cover the menu; the special card is sun yellow.
  EXPECT_GE(Count(*offers, 0.2f, 0.4f, Sun), 5) << "the special card";
  const Color32 dimmed = offers->At(0.5f, 0.03f);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 250) << "the menu is behind the dimmed background";
  // The level: the tomato done button at the top right, the chisel bar below.
  EXPECT_TRUE(Tomato(level->At(0.74f, 0.932f)));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws
