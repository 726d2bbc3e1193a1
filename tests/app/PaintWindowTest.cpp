// The paint as the real window draws it, without a display server: no dark
// line where the texture wraps round the piece, no dark rim round a pattern.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "WindowPicture.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

class PaintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("woodshop-paint-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays `steps` (a script's step list) in the offscreen window on a new record;
  // false (the test skipped) when this machine has no offscreen GL.
  bool Play(const std::string& mode, const std::string& name, const std::string& steps) {
    const fs::path script = dir_ / (name + ".json");
    std::ofstream(script) << R"({"screen": [540, 1170], "steps": [)" << steps << R"(, {"quit": true}]})";
    // Mesa's software driver keeps a few allocations until it unloads.
    const test::ShellResult r =
        test::RunShell("env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                           std::string(WOODSHOP_BINARY) + " --play " + mode + " --data-dir " +
                           (dir_ / ("data-" + name)).string() + " --script " + script.string(),
                       dir_);
    if (r.status == 3 || r.status == 4) return false;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return r.status == 0;
  }
  std::string Shot(const std::string& name) const {
    return R"({"screenshot": ")" + (dir_ / (name + ".png")).string() + R"("})";
  }
  std::optional<WindowPicture> Picture(const std::string& name) const {
    return WindowPicture::Load(dir_ / (name + ".png"));
  }

  fs::path dir_;
};

int Brightness(Color32 c) { return c.r + c.g + c.b; }
// White paint, lit or shaded, against the warm wood: blue keeps up with red.
bool Whitish(Color32 c) { return c.b + 20 >= c.r && Brightness(c) > 450; }

// A white band sprayed all round the piece with the finger, looked at once
// every 36 degrees of its turn: along every row of the band the shading runs
// smoothly; a line darker than the paint on both sides of it is the wrap's seam.
TEST_F(PaintWindowTest, ASprayedBandShowsNoLineWhereTheTextureWraps) {
  std::string steps = R"({"frames": 90}, {"press": "buttonSwitchMode"}, {"tap": [0.105, 0.272]}, {"frames": 5},
                         {"down": [0.5, 0.55]})";
  // Rubbing up and down for more than a whole turn (80 degrees a second).
  for (int i = 0; i < 36; ++i)
    steps += std::string(R"(, {"move": {"to": [0.5, )") + (i % 2 ? "0.55" : "0.58") + R"(], "seconds": 0.15}})";
  steps += R"(, {"up": true})";
  constexpr int kShots = 10;
  for (int i = 0; i < kShots; ++i) steps += R"(, {"frames": 27}, )" + Shot("band" + std::to_string(i));
  if (!Play("spray", "band", steps)) GTEST_SKIP() << "no offscreen GL on this machine";

  int bandRows = 0;
  for (int i = 0; i < kShots; ++i) {
    const auto picture = Picture("band" + std::to_string(i));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 540);
    const auto at = [&](int x, int y) { return picture->pixels[static_cast<size_t>(y * picture->width + x)]; };
    // The upright piece, above the bars.
    for (int y = picture->height * 36 / 100; y < picture->height * 86 / 100; ++y) {
      if (!Whitish(at(270, y))) continue;
      // The band's row across the piece, less a few pixels at its ends (the silhouette).
      int left = 270, right = 270;
      while (left > 0 && Whitish(at(left - 1, y))) --left;
      while (right + 1 < picture->width && Whitish(at(right + 1, y))) ++right;
      if (right - left < 150) continue;
      ++bandRows;
      for (int x = left + 8; x <= right - 8; ++x) {
        const int beside = std::min(Brightness(at(x - 3, y)), Brightness(at(x + 3, y)));
        EXPECT_GE(Brightness(at(x, y)), beside - 30) << "a dark line at " << x << ", " << y << " in view " << i;
      }
    }
  }
  EXPECT_GT(bandRows, 10 * kShots) << "the band was painted";
}

// A white pattern on bare wood can only lighten it: the same frames of the same
// run with and without the pattern, compared pixel by pixel over the piece,
// once every 36 degrees of its turn (the texture's wrap passes the front too).
TEST_F(PaintWindowTest, AWhitePatternOnBareWoodHasNoDarkRim) {
  constexpr int kShots = 10;
  // Both runs press a button in the same frame: the first colour again, which leaves
  // the piece bare, or the dots. The first colour (white) is chosen when the screen shows.
  const auto run = [&](const std::string& name, const char* press) {
    std::string steps = std::string(R"({"frames": 60}, {"press": ")") + press + R"("})";
    for (int i = 0; i < kShots; ++i) steps += R"(, {"frames": 27}, )" + Shot(name + std::to_string(i));
    return Play("pattern", name, steps);
  };
  if (!run("bare", "color_white") || !run("dots", "pattern_dots")) GTEST_SKIP() << "no offscreen GL on this machine";
  int lighter = 0, darker = 0;
  for (int i = 0; i < kShots; ++i) {
    const auto bare = Picture("bare" + std::to_string(i)), dots = Picture("dots" + std::to_string(i));
    ASSERT_TRUE(bare && dots);
    ASSERT_EQ(bare->pixels.size(), dots->pixels.size());
    // The upright piece, above the bars.
    for (float fy = 0.36f; fy <= 0.86f; fy += 0.004f)
      for (float fx = 0.3f; fx <= 0.7f; fx += 0.004f) {
        const int before = Brightness(bare->At(fx, fy)), after = Brightness(dots->At(fx, fy));
        lighter += after > before + 30;
        darker += after < before - 30;
      }
  }
  EXPECT_GT(lighter, 2000) << "the dots show";
  EXPECT_EQ(darker, 0) << "pixels darker than the bare wood";
}

}  // namespace
}  // namespace ws
