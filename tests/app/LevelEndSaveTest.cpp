// What a level's end changes reaches the data folder at once and whole: a
// kept piece with its price, the level counters with the coins, nothing of
// a keep that failed, no coin count past the maximum, and no file written
// through a link planted in the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/PngCodec.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/UserData.h"
#include "ShellRun.h"

namespace ws {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string Read(const fs::path& p) {
  std::stringstream ss;
  ss << std::ifstream(p, std::ios::binary).rdbuf();
  return ss.str();
}

// The lathe with a target the fresh log misses by half (a level pays 150 coins),
// or the whole game from launch, on a data folder of the test's own.
class LevelEndSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "half.json") << R"({"id":"half_log","points":[[-3.75,0],[-3.75,-0.9],[3.75,-0.9],[3.75,0]]})";
    std::ofstream(outside) << "outside";
  }
  void TearDown() override { fs::remove_all(dir); }
  bool OutsideUntouched() const { return Read(outside) == "outside"; }

  // `--play turning` up to the level-complete screen, then `steps`.
  std::string Play(const std::string& steps) {
    std::ofstream(dir / "level.json") << R"({"steps": [{"frames": 30}, {"press": "buttonDone"},
      {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 5}},
      {"until": {"path": "screenState.LevelCompletedUI.shownAccuracy", "atLeast": 50, "timeout": 4}},
      {"wait": 0.5}, )" << steps << "]}";
    return "--headless --play turning --target " + (dir / "half.json").string() + " --data-dir " + data.string() +
           " --script " + (dir / "level.json").string();
  }
  // From launch: the first offer played through its five steps to the level-complete screen, then `steps`.
  std::string FromLaunch(const std::string& steps) {
    std::string script = R"({"steps": [
      {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 15}},
      {"press": "buttonWoodturning"}, {"wait": 0.6}, {"press": "offer0"},
      {"until": {"path": "level.stepIndex", "equals": 0, "timeout": 10}}, {"wait": 0.5})";
    for (int step = 1; step <= 5; ++step)
      script += R"(, {"press": "buttonDone"}, {"until": {"path": "level.stepIndex", "atLeast": )" +
                std::to_string(step) + R"(, "timeout": 10}}, {"wait": 1.5})";
    script += R"(, {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 10}}, {"wait": 4}, )";
    std::ofstream(dir / "launch.json") << script << steps << "]}";
    return "--headless --data-dir " + data.string() + " --script " + (dir / "launch.json").string();
  }
  test::ShellResult Woodshop(const std::string& args, const std::string& before = "") {
    // `before` runs in the shell that becomes the game, so its $$ is the game's pid.
    const std::string command = "exec " + std::string(WOODSHOP_BINARY) + " " + args;
    return test::RunShell(before.empty() ? command : "sh -c '" + before + "; " + command + "'", dir);
  }
  // Runs the game until it prints the dump labelled `label`, then sends it SIGKILL (it never
  // quits); that dump's state, or null when it never came.
  json DumpThenKill(const std::string& args, const std::string& label) {
    FILE* p = ::popen(("exec " + std::string(WOODSHOP_BINARY) + " " + args + " 2>/dev/null & echo $!; wait").c_str(),
                      "r");
    if (!p) return nullptr;
    std::string line;
    auto next = [&] {
      line.clear();
      for (int c; (c = std::fgetc(p)) != EOF && c != '\n';) line += static_cast<char>(c);
      return !line.empty();
    };
    next();
    const pid_t pid = static_cast<pid_t>(std::atol(line.c_str()));
    json state;
    while (state.is_null() && next()) {
      const json j = json::parse(line, nullptr, false);
      if (j.is_object() && j.value("dump", "") == label) state = j["state"];
    }
    ::kill(pid, SIGKILL);
    ::pclose(p);
    return state;
  }
  // The stored record as the next launch reads it.
  json Stored() {
    auto db = SqliteStoredSettings::Open((data / "settings.db").string());
    return db ? json::parse(db->GetString(UserData::kStoredKey), nullptr, false) : json();
  }
  // Stores `record` (a first launch made the folder and its record).
  void Store(const std::function<void(json&)>& change) {
    if (!fs::exists(data / "settings.db")) Woodshop("--headless --frames 5 --data-dir " + data.string());
    json record = Stored();
    change(record);
    auto db = SqliteStoredSettings::Open((data / "settings.db").string());
    db->SetString(UserData::kStoredKey, record.dump());
    db->Save();
  }
  // True when a damaged copy of the record was kept aside.
  bool HasDamagedRow() {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT 1 FROM settings WHERE key LIKE 'user_data_damaged_%'", -1, &st, nullptr);
      found = st && sqlite3_step(st) == SQLITE_ROW;
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
  }

  fs::path dir = fs::temp_directory_path() / ("ws-levelend-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path data = dir / "data";
  fs::path outside = dir / "outside.txt";
};

TEST_F(LevelEndSaveTest, AKillRightAfterKeepItLosesNeitherThePieceNorItsPrice) {
  const json kept = DumpThenKill(Play(R"({"press": "buttonKeep"}, {"dump": "kept"},
    {"until": {"path": "userData.money", "equals": -1, "timeout": 100000}})"),
                                 "kept");
  ASSERT_FALSE(kept.is_null());
  ASSERT_EQ(kept["userData"]["money"], 50);
  const json stored = Stored();
  EXPECT_EQ(stored["money"], 50) << "the price is saved with the piece";
  ASSERT_EQ(stored["woodturingProductDatas"].size(), 1u);
  EXPECT_EQ(stored["woodturingProductDatas"][0]["id"], "half_log");
  EXPECT_EQ(stored["woodturingProductDatas"][0]["edges"], kept["userData"]["woodturingProductDatas"][0]["edges"]);
  const PngImage picture = PngCodec::DecodeFile((data / "woodturning_half_log.png").string());
  EXPECT_EQ(picture.width, 512) << "the picture is there, whole";
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().extension() == ".tmp", false) << e.path() << " is left over";
}

TEST_F(LevelEndSaveTest, AKillRightAfterTheCoinsLandKeepsTheLevelsEndWithThem) {
  const json ended = DumpThenKill(FromLaunch(R"({"press": "buttonContinue"},
    {"until": {"path": "userData.woodturningLevel", "equals": 2, "timeout": 5}}, {"dump": "ended"},
    {"until": {"path": "userData.money", "equals": -1, "timeout": 100000}})"),
                                  "ended");
  ASSERT_FALSE(ended.is_null());
  const json& seen = ended["userData"];
  const json stored = Stored();
  for (const char* field : {"money", "woodturningLevel", "passCount", "startCount", "woodturningCommonOfferIndices",
                            "woodturningSpecialOfferIndex"})
    EXPECT_EQ(stored[field], seen[field]) << field << " is saved with the coins";
  EXPECT_EQ(stored["passCount"], 1);
  EXPECT_EQ(stored["woodturningCommonOfferIndices"].size(), 12u) << "the played offer and one more left the pool";
}

// A launch on the third day of play with 2000 coins: woodlaser is bought from
// the menu, a woodcarve level is played from its button (sand, cut, peel) to its reward, and a
// kill right after the coins land keeps them, the purchase and the level's end.
TEST_F(LevelEndSaveTest, AKillRightAfterABoardLevelsCoinsLandKeepsThemWithTheLevelsEnd) {
  Store([](json& record) {
    record["money"] = 2000;
    record["firstOpenDateData"] = "03/02/2026 00:00:00";
  });
  // The board sanded row by row and back, a little past its edges, as a finger would.
  std::string sanding = R"({"down": [0.05, 0.16]})";
  for (int row = 0; row < 18; ++row) {
    const std::string y = std::to_string(0.16 + 0.03 * row);
    const char* x = row % 2 == 0 ? "0.95" : "0.05";
    if (row > 0) sanding += R"(, {"move": {"to": [)" + std::string(row % 2 == 0 ? "0.05" : "0.95") + ", " + y +
                            R"(], "seconds": 0.15}})";
    sanding += R"(, {"move": {"to": [)" + std::string(x) + ", " + y + R"(], "seconds": 1}})";
  }
  std::ofstream(dir / "board.json") << R"({"steps": [
      {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 20}}, {"wait": 0.5},
      {"press": "buttonWoodlaser"}, {"expect": {"path": "userData.woodLaserUnlocked", "equals": true}},
      {"press": "buttonWoodcarve"}, {"until": {"path": "level.step", "equals": "WoodCarveCleanStep", "timeout": 5}},
      {"wait": 2}, )" << sanding << R"(, {"up": true},
      {"until": {"path": "level.checkPointsLeft", "equals": 0, "timeout": 2}}, {"press": "buttonFinish"},
      {"until": {"path": "level.step", "equals": "WoodCarveCutStep", "timeout": 10}},
      {"wait": 2}, {"down": [0.5, 0.45]},
      {"until": {"path": "level.pathLeft", "atMost": 0.01, "timeout": 150}}, {"up": true},
      {"until": {"path": "level.step", "equals": "WoodCarveSprayStep", "timeout": 20}}, {"wait": 12},
      {"drag": {"from": [0.1, 0.4], "to": [0.9, 0.75], "seconds": 1.2}},
      {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 30}}, {"wait": 4},
      {"press": "buttonContinue"},
      {"until": {"path": "userData.woodCarveLevel", "equals": 2, "timeout": 5}}, {"dump": "ended"},
      {"until": {"path": "userData.money", "equals": -1, "timeout": 100000}}]})";
  const json ended = DumpThenKill("--headless --ads none --now \"2026-03-04 10:00:00\" --data-dir " + data.string() +
                                      " --script " + (dir / "board.json").string(),
                                  "ended");
  ASSERT_FALSE(ended.is_null());
  EXPECT_EQ(ended["userData"]["dayActive"], 3);
  EXPECT_EQ(ended["userData"]["money"], 300) << "the mode's price paid, the level's 100 % at 3 a percent";
  const json stored = Stored();
  for (const char* field : {"money", "woodCarveLevel", "woodCarveUnlocked", "woodLaserUnlocked", "passCount"})
    EXPECT_EQ(stored[field], ended["userData"][field]) << field << " is saved with the coins";
}

TEST_F(LevelEndSaveTest, AKeepIntoAnUnwritablePictureChangesNothingAndTheScreenGoesOn) {
  const json earlier = json::array({{{"x", -3.75}, {"y", 1.8}}, {{"x", 3.75}, {"y", 1.8}}});
  struct Case {
    const char* name;
    json pieces;
    std::string check;  // script checks of the record after the failed keep
  };
  const std::vector<Case> cases = {
      {"a new design", json::array(), R"({"expect": {"path": "userData.woodturingProductDatas", "equals": []}})"},
      {"an earlier piece of the design", json::array({{{"id", "half_log"}, {"skinId", "oak"}, {"edges", earlier}}}),
       R"({"expect": {"path": "userData.woodturingProductDatas.0.edges", "equals": )" + earlier.dump() + R"(}},
          {"expect": {"path": "userData.woodturingProductDatas.0.skinId", "equals": "oak"}})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    Store([&](json& r) { r["woodturingProductDatas"] = c.pieces; });
    // A folder where the picture goes: it cannot be written.
    fs::create_directories(data / "woodturning_half_log.png" / "x");
    const test::ShellResult r = Woodshop(Play(R"({"press": "buttonKeep"},
      {"expect": {"path": "screenState.NotificationView.message", "equals": "THE PIECE COULD NOT BE KEPT"}},
      {"expect": {"path": "userData.money", "equals": 150}},
      {"expect": {"path": "screenState.LevelCompletedUI.productKept", "equals": false}}, )" +
                                              c.check + R"(,
      {"press": "buttonContinue"},
      {"until": {"path": "userData.money", "equals": 300, "timeout": 3}})"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("no coins were taken"), std::string::npos) << r.err;
    EXPECT_EQ(Stored()["woodturingProductDatas"], c.pieces) << "the record is as it was";
    EXPECT_EQ(Stored()["money"], 300);
  }
}

TEST_F(LevelEndSaveTest, CoinsStopAtTheMaximum) {
  struct Case {
    int64_t stored;
    bool damaged;
  };
  for (const Case c : {Case{INT32_MAX, true}, Case{UserData::kMaxMoney - 100, false}}) {
    SCOPED_TRACE(c.stored);
    fs::remove_all(data);
    Store([&](json& r) { r["money"] = c.stored; });
    const test::ShellResult r = Woodshop(Play(R"({"press": "buttonContinue"},
      {"until": {"path": "userData.money", "equals": 999999999, "timeout": 3}}, {"wait": 1})"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Stored()["money"], UserData::kMaxMoney);
    EXPECT_EQ(HasDamagedRow(), c.damaged) << "a count past the maximum is kept aside";
  }
}

// Links planted where the game writes, all pointing at one file outside the data folder.
TEST_F(LevelEndSaveTest, NoLinkPlantedInTheDataFolderIsWrittenThrough) {
  Store([](json& r) { r["money"] = 150; });
  const std::string picture = (data / "woodturning_half_log.png").string();
  std::string plant;
  for (const std::string& name : {picture + ".tmp", picture + ".$$.tmp", (data / "analytics.jsonl").string()})
    plant += (plant.empty() ? "" : "; ") + std::string("ln -sf ") + outside.string() + " " + name;
  const test::ShellResult keep = Woodshop(Play(R"({"press": "buttonKeep"},
    {"expect": {"path": "screenState.LevelCompletedUI.productKept", "equals": true}},
    {"press": "buttonContinue"}, {"until": {"path": "userData.money", "equals": 200, "timeout": 3}})"),
                                          plant);
  EXPECT_EQ(keep.status, 0) << keep.out << keep.err;
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_FALSE(fs::is_symlink(picture));
  EXPECT_EQ(PngCodec::DecodeFile(picture).width, 512);
  EXPECT_NE(keep.err.find("analytics: cannot write"), std::string::npos) << keep.err;

  const fs::path out = dir / "piece.glb";
  const std::string links = "ln -s " + outside.string() + " " + out.string() + ".tmp; ln -s " + outside.string() +
                            " " + out.string() + ".$$.tmp";
  const test::ShellResult exported =
      Woodshop("--export-piece half_log --out " + out.string() + " --data-dir " + data.string(), links);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_GT(fs::file_size(out), 1000u);
}

}  // namespace
}  // namespace ws
