// The woodshop program end to end: arguments, headless runs, the stored
// record across launches, the scenario runner.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <sqlite3.h>

#include "platform/SqliteStoredSettings.h"

namespace ws {
namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("woodshop-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  RunResult Woodshop(const std::string& args, const std::string& env = "") {
    const std::string errFile = (dir / "stderr.txt").string();
    const std::string cmd = env + " " + WOODSHOP_BINARY + " " + args + " 2>" + errFile;
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
  }
  nlohmann::ordered_json Dump(const std::string& extra = "") {
    const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --frames 5 --dump-state " + extra);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::ordered_json::parse(r.out, nullptr, false);
  }
  std::filesystem::path dir;
};

TEST_F(CliTest, RecordSurvivesLaunchesInDeclarationOrder) {
  const std::string now = "--now \"2026-03-10 21:30:00\"";
  Dump(now);
  const auto d = Dump(now);
  ASSERT_FALSE(d.is_discarded());
  const auto& u = d["userData"];
  EXPECT_EQ(u["sessionCount"], 2);
  EXPECT_EQ(u["money"], 150);
  EXPECT_EQ(u["woodturningLevel"], 1);
  EXPECT_EQ(u["woodLaserLevel"], 1);
  EXPECT_EQ(u["woodCarveLevel"], 1);
  EXPECT_EQ(u["dayActive"], 1);
  EXPECT_EQ(u["unlockedChiselIds"], nlohmann::ordered_json::array({"chisel_sqr_big"}));
  EXPECT_EQ(u["currentLogId"], "log_pine");
  EXPECT_EQ(u["currentTableId"], "table_1");
  EXPECT_EQ(u["currentLatheId"], "lathe_0");
  EXPECT_EQ(u["currentWoodBoardId"], "wood_board_0");
  EXPECT_EQ(u["currentLaserId"], "laser_0");
  EXPECT_EQ(u["firstOpenDateData"], "03/10/2026 00:00:00");
  std::vector<std::string> keys;
  for (auto it = u.begin(); it != u.end(); ++it) keys.push_back(it.key());
  ASSERT_EQ(keys.size(), 35u);
  EXPECT_EQ(keys.front(), "dailyBonusTimeData");
  EXPECT_EQ(keys[15], "interstitalImpression");
  EXPECT_EQ(keys.back(), "woodturingProductDatas");
  EXPECT_EQ(d["settings"], (nlohmann::ordered_json{{"music", true}, {"sound", true}, {"vibrate", true}}));

  // Just past the next local midnight is day 2, however few hours have passed.
  const auto next = Dump("--now \"2026-03-11 00:00:05\"");
  EXPECT_EQ(next["userData"]["dayActive"], 2);
  EXPECT_EQ(next["userData"]["sessionCount"], 3);
}

TEST_F(CliTest, DamagedRecordIsKeptAsideAndNeverOverwritten) {
  Dump();
  {
    auto db = SqliteStoredSettings::Open((dir / "settings.db").string());
    ASSERT_TRUE(db);
    db->SetString("user_data", "{\"money\": 99999, broken");
    db->Save();
  }
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --frames 3 --dump-state");
  ASSERT_EQ(r.status, 0);
  const auto d = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(d["userData"]["sessionCount"], 1) << "a new record";
  EXPECT_EQ(d["userData"]["money"], 150);
  EXPECT_NE(r.err.find("user_data"), std::string::npos) << "the log says why: " << r.err;
  Dump();  // another save
  // Read the file itself: whatever the store caches, this is what is on disk.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "settings.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT key, value FROM settings", -1, &st, nullptr), SQLITE_OK);
  bool kept = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const auto* text = sqlite3_column_text(st, 1);
    if (key != "user_data" && text && std::string(reinterpret_cast<const char*>(text)).find("broken") != std::string::npos)
      kept = true;
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  EXPECT_TRUE(kept) << "the damaged text is still in the database";
}

TEST_F(CliTest, RemoteConfigIsCachedAcrossLaunches) {
  const auto file = dir / "remote.json";
  std::ofstream(file) << R"({"interstitialAd_Interval": 30.5})";
  EXPECT_EQ(Dump("--remote-config " + file.string())["remoteConfig"]["interstitialAd_Interval"], 30.5);
  EXPECT_EQ(Dump()["remoteConfig"]["interstitialAd_Interval"], 30.5) << "no file now: the cached value holds";
}

TEST_F(CliTest, AnalyticsLogsTheStartUpImpression) {
  Dump();
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  bool found = false;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.value("event", "") == "ad_impr" && j["params"]["position"] == "none" && j["params"]["ad_format"] == "none")
      found = true;
  }
  EXPECT_TRUE(found);
  const auto unavailable = dir / "off";
  std::filesystem::create_directories(unavailable);
  Woodshop("--headless --data-dir " + unavailable.string() + " --frames 5 --analytics-unavailable");
  std::ifstream off(unavailable / "analytics.jsonl");
  std::string any;
  EXPECT_FALSE(std::getline(off, any) && any.find("\"event\"") != std::string::npos)
      << "nothing is logged when the service cannot start";
}

TEST_F(CliTest, AScriptStartsFromLaunchAndPressesTheMenu) {
  const auto script = dir / "launch.json";
  std::ofstream(script) << R"({"steps": [
    {"frames": 2},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "LoadingView"]}},
    {"until": {"path": "screens", "equals": ["MainMenuView"], "timeout": 15}},
    {"press": "buttonSettings"},
    {"wait": 0.3},
    {"expect": {"path": "screens", "contains": "SettingView"}},
    {"expect": {"path": "screenState.SettingView.version", "contains": "-CPU"}},
    {"press": "buttonRateUs"},
    {"press": "buttonClose"},
    {"wait": 0.5},
    {"expect": {"path": "screens", "equals": ["MainMenuView"]}},
    {"expect": {"path": "level", "equals": null}}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("browser: open market://details?id="), std::string::npos) << "one line, nothing opened";
}

TEST_F(CliTest, DoneScoresThePieceAndTheNextOneFollows) {
  const auto script = dir / "piece.json";
  std::ofstream(script) << R"({"steps": [
    {"frames": 30},
    {"expect": {"path": "level.target", "equals": "bottle_01"}},
    {"down": [0.3, 0.25]},
    {"move": {"to": [0.4, 0.5], "seconds": 0.5}},
    {"move": {"to": [0.6, 0.5], "seconds": 1.0}},
    {"up": true},
    {"press": "buttonReset"},
    {"frames": 2},
    {"expect": {"path": "level.edge.7.0", "atLeast": 3.7}},
    {"expect": {"path": "level.isClear", "equals": false}},
    {"press": "buttonDone"},
    {"expect": {"path": "level.accuracy", "atLeast": 5}},
    {"expect": {"path": "screens", "contains": "NotificationView"}},
    {"until": {"path": "level.target", "equals": "bottle_02", "timeout": 5}},
    {"expect": {"path": "level.accuracy", "equals": null}}]})";
  const RunResult r =
      Woodshop("--headless --play turning --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("scored"), std::string::npos) << r.err;
}

TEST_F(CliTest, SameScriptSeedAndClockGiveTheSameRun) {
  const auto script = dir / "carve.json";
  std::ofstream(script) << R"({"steps": [
    {"frames": 20},
    {"down": [0.25, 0.25]},
    {"move": {"to": [0.35, 0.52], "seconds": 0.4}},
    {"move": {"to": [0.7, 0.52], "seconds": 1.2}},
    {"up": true},
    {"dump": "end"}]})";
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    const auto data = dir / ("run" + std::to_string(run));
    std::filesystem::create_directories(data);
    const RunResult r = Woodshop("--headless --play turning --seed 7 --now \"2026-05-01 10:00:00\" --data-dir " +
                                 data.string() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[run] = r.out;
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]) << "the record, the profile and the times match byte for byte";
}

TEST_F(CliTest, OfflineAdvertUnlocksNothingOnTheLathe) {
  const auto script = dir / "offline.json";
  std::ofstream(script) << R"({"steps": [
    {"frames": 30},
    {"expect": {"path": "level.chisel", "equals": "rnd_big"}},
    {"press": "chisel_sqr_small"},
    {"frames": 10},
    {"expect": {"path": "screens", "contains": "NotificationView"}},
    {"dump": "offline"},
    {"wait": 2},
    {"expect": {"path": "level.chisel", "equals": "rnd_big"}},
    {"expect": {"path": "userData.unlockedChiselIds", "not": ["chisel_sqr_big", "rnd_big", "chisel_sqr_small"]}},
    {"press": "chisel_sqr_big"},
    {"wait": 1},
    {"expect": {"path": "level.chisel", "equals": "chisel_sqr_big"}}]})";
  const RunResult r = Woodshop("--headless --play turning --ads offline --data-dir " + dir.string() + " --script " +
                               script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("CHECK YOUR INTERNET"), std::string::npos) << r.err;
}

TEST_F(CliTest, BadArgumentsGetUsage) {
  for (const char* args : {"--frames", "--frames -3", "--bogus", "--now yesterday", "--window 10", "--ads maybe",
                           "--review maybe", "--headless"}) {
    const RunResult r = Woodshop(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: woodshop"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(CliTest, NoDisplayWithoutHeadlessSaysSo) {
  const RunResult r = Woodshop("--data-dir " + dir.string(),
                         "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.db")) << "nothing is touched before the window opens";
}

TEST_F(CliTest, ScriptChecksAndDumps) {
  const auto script = dir / "s.json";
  std::ofstream(script) << R"({"screen": [400, 800], "steps": [
    {"wait": 0.5},
    {"tap": [0.5, 0.5]},
    {"drag": {"from": [0.2, 0.2], "to": [0.8, 0.3], "seconds": 0.25}},
    {"expect": {"path": "userData.money", "equals": 150}},
    {"until": {"path": "time.frameCount", "atLeast": 60, "timeout": 5}},
    {"expect": {"path": "userData.unlockedChiselIds", "contains": "chisel_sqr_big"}},
    {"dump": "mid"},
    {"expect": {"path": "userData.money", "atLeast": 1000}},
    {"dump": "never"}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 1);
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const auto dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["dump"], "mid");
  EXPECT_GE(dump["state"]["time"]["frameCount"].get<int>(), 60);
  EXPECT_EQ(dump["state"]["screen"], nlohmann::json::array({400, 800}));
  const auto fail = nlohmann::json::parse(second);
  EXPECT_EQ(fail["failed"], 7);
  EXPECT_NE(fail["why"].get<std::string>().find("userData.money"), std::string::npos);
}

TEST_F(CliTest, WrongTypedStepFailsCleanly) {
  const auto script = dir / "typed.json";
  std::ofstream(script) << R"({"steps": [{"until": {"path": "time.frameCount", "atLeast": "ten", "timeout": 1}}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 1);
  const auto fail = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(fail.is_discarded()) << r.out;
  EXPECT_EQ(fail["failed"], 0);
}

TEST_F(CliTest, BrokenScriptIsRefused) {
  const auto script = dir / "bad.json";
  std::ofstream(script) << R"({"steps": [{"wait": 1, "tap": [0, 0]}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("step 0"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ws
