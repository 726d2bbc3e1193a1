// The woodcarve mode from the command line: the built-in player's line per
// level, a level file from outside (and one refused), the level played in a
// headless run, and a recording of the player that replays frame for frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShellRun.h"

namespace ws {
namespace {

// Runs the built program as a separate process and judges it by its exit status, its error text
// and the JSON lines it prints. Level files, recordings, saved data and captured errors stay in
// one scratch directory per test.
class WoodCarveCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("woodshop-woodcarve-test-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a directory left by a run that was cut short is emptied
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  test::ShellResult Woodshop(const std::string& args) {
    // The arguments reach a shell unquoted, so a path among them must hold no spaces. RunShell
    // writes its error file into dir, which SetUp must have created.
    return test::RunShell(std::string(WOODSHOP_BINARY) + " " + args, dir);
  }
  static std::vector<nlohmann::json> Lines(const std::string& out, const char* key) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      // With exceptions off, a line that is not JSON parses to a discarded value, which is no
      // object and is skipped. Plain log lines may therefore stand between the reports.
      auto j = nlohmann::json::parse(l, nullptr, false);
      if (j.is_object() && j.contains(key)) lines.push_back(j);
    }
    return lines;
  }
  std::filesystem::path dir;
};

TEST_F(WoodCarveCliTest, TheBuiltInPlayerCutsLevelAfterLevelAndSaysWhatItKept) {
  const auto r = Woodshop("--headless --autoplay woodcarve --levels 3");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out, "keptOverTarget");
  ASSERT_EQ(lines.size(), 3u) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    // Reported levels count from 1, the array from 0.
    EXPECT_EQ(l["level"], i + 1);
    for (const char* key : {"id", "frames", "cleanSeconds", "cutSeconds", "pieces"}) EXPECT_TRUE(l.contains(key)) << key;
    // Sanded first: the rows of check points at a player's pace, the finish and the sander's slide away.
    EXPECT_GT(l["cleanSeconds"].get<double>(), 5);
    EXPECT_LT(l["cleanSeconds"].get<double>(), 40);
    EXPECT_GT(l["cutSeconds"].get<double>(), 10);
    EXPECT_GE(l["pieces"].get<int>(), 1);
    // The target less the router's band round its outline.
    EXPECT_GT(l["keptOverTarget"].get<double>(), 0.8) << l;
    EXPECT_LT(l["keptOverTarget"].get<double>(), 1.0) << l;
  }
  EXPECT_NE(lines[0]["id"], lines[1]["id"]) << "the next level follows";
}

TEST_F(WoodCarveCliTest, ALevelFileFromOutsideIsPlayedAndABrokenOneRefusedInOneLine) {
  // A diamond of 24 points round its centre, wound clockwise.
  nlohmann::json points = nlohmann::json::array();
  for (int k = 0; k < 24; ++k) {
    const double a = -2 * 3.14159265358979 * k / 24;
    // In polar form this radius gives |x| + |y| = 40. At k = 0 the point is (40, 0); at k = 3 the
    // angle is -45 degrees, the radius about 28.28 and the point (20, -20). The negative angle
    // makes the winding clockwise, and the shape's width of 80 fits the sprite's 90.
    const double r = 40 / (std::abs(std::cos(a)) + std::abs(std::sin(a)));
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  const nlohmann::json level = {{"id", "diamond"}, {"spriteSize", {90, 90}}, {"center", {0, 0}},
                                {"points", points}, {"layers", nlohmann::json::array()}};
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // program opens it.
  std::ofstream(dir / "diamond.json") << level.dump();
  const auto r = Woodshop("--headless --autoplay woodcarve --levels 2 --level " + (dir / "diamond.json").string());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out, "keptOverTarget");
  ASSERT_EQ(lines.size(), 2u);
  // Both levels report the same id: a level given by file is played again instead of giving way to
  // the next one.
  for (const auto& l : lines) EXPECT_EQ(l["id"], "diamond");

  // Well-formed JSON with a single point, which encloses no area, and without the center and
  // layers of the file above. The refusal has to come from checking the level, not from the
  // parser.
  std::ofstream(dir / "broken.json") << R"({"id": "broken", "spriteSize": [10, 10], "points": [[0, 0]]})";
  const auto refused = Woodshop("--headless --autoplay woodcarve --level " + (dir / "broken.json").string());
  EXPECT_NE(refused.status, 0);
  EXPECT_TRUE(Lines(refused.out, "keptOverTarget").empty());
  EXPECT_NE(refused.err.find("broken.json"), std::string::npos) << refused.err;
}

TEST_F(WoodCarveCliTest, PlayOpensTheLevelOnTheDustyBoardWithItsSander) {
  // No autoplay here, so nothing sands the board during the 120 frames. The data directory inside
  // dir keeps the run away from real saved progress.
  const auto r = Woodshop("--headless --play woodcarve --data-dir " + (dir / "data").string() +
                          " --frames 120 --dump-state");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = Lines(r.out, "level");
  ASSERT_FALSE(dumps.empty()) << r.out;
  // The last dump shows the state the run ended in. Here "level" holds an object, while in the
  // autoplay reports it is a number.
  const auto& level = dumps.back()["level"];
  EXPECT_EQ(level["mode"], "woodcarve");
  EXPECT_EQ(level["step"], "WoodCarveCleanStep");
  EXPECT_EQ(level["target"], "apple");
  EXPECT_EQ(level["checkPointsLeft"], 100);
  EXPECT_EQ(level["touchEnabled"], false) << "the router waits for the board to be clean";
}

TEST_F(WoodCarveCliTest, ARecordingOfThePlayerReplaysFrameForFrame) {
  const std::string rec = (dir / "carve.wsrec").string();
  const auto recorded = Woodshop("--headless --autoplay woodcarve --levels 1 --record " + rec);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // Neither mode nor level count is passed: the replay has to take them from the recording.
  const auto replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  const auto a = Lines(recorded.out, "hashes"), b = Lines(replayed.out, "hashes");
  ASSERT_EQ(a.size(), 1u) << recorded.out;
  ASSERT_EQ(b.size(), 1u) << replayed.out;
  // The whole JSON objects are compared, so every field beside the hashes has to match too.
  EXPECT_EQ(a[0], b[0]);
}

}  // namespace
}  // namespace ws
