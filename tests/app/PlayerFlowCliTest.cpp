// What a player meets between pieces, played through the program with
// scripts: the lathe after a piece, the level's end, the menu it leads back to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <sqlite3.h>

#include "ShellRun.h"
#include "platform/SqliteStoredSettings.h"

namespace ws {
namespace {

class PlayerFlowCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("woodshop-flow-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs `steps` (the inside of a script's steps array) with `args`; the dumps by label.
  std::map<std::string, nlohmann::json> Script(const std::string& args, const std::string& steps) {
    const auto script = dir / "script.json";
    std::ofstream(script) << R"({"steps": [)" << steps << "]}";
    const test::ShellResult r = test::RunShell(std::string(WOODSHOP_BINARY) + " --headless --data-dir " +
                                                   dir.string() + " " + args + " --script " + script.string(),
                                               dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    std::map<std::string, nlohmann::json> dumps;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("dump")) dumps[j["dump"].get<std::string>()] = j["state"];
    }
    return dumps;
  }

  std::filesystem::path dir;
};

// The stroke that carves the fresh log from below, ending with the chisel in the wood.
// It begins above the chisel row even when a banner's room lifts the row.
constexpr const char* kStroke = R"({"drag": {"from": [0.5, 0.30], "to": [0.5, 0.50], "seconds": 1.0}})";

TEST_F(PlayerFlowCliTest, APieceEndedWithTheChiselInTheWoodIsFollowedByAPieceThatCuts) {
  auto dumps = Script("--play turning", std::string(R"({"wait": 1}, )") + kStroke + R"(, {"dump": "first"},
    {"press": "buttonDone"},
    {"until": {"path": "screenState.LevelCompletedUI.shownAccuracy", "atLeast": 1, "timeout": 5}},
    {"wait": 4},
    {"press": "buttonContinue"},
    {"until": {"path": "level.stepIndex", "equals": 0, "timeout": 10}},
    {"wait": 1}, )" + kStroke + R"(, {"dump": "second"})");
  ASSERT_TRUE(dumps.count("first") && dumps.count("second"));
  const size_t first = dumps["first"]["level"]["edge"].size();
  ASSERT_GT(first, 20u) << "the stroke carves the first piece";
  EXPECT_GT(dumps["second"]["level"]["edge"].size(), first / 2) << "the same stroke carves the next piece";
}

// TAP TO CONTINUE is a hint; a tap anywhere but on the screen's buttons continues.
TEST_F(PlayerFlowCliTest, ATapAnywhereOffTheButtonsContinues) {
  for (const char* where : {"[0.5, 0.5]", "[0.5, 0.38]", "[0.1, 0.9]"}) {
    SCOPED_TRACE(where);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto dumps = Script("--play turning --ads none", std::string(R"({"frames": 30}, {"press": "buttonDone"},
      {"until": {"path": "texts.LevelCompletedUI.textGoNext", "equals": ["TAP TO CONTINUE"], "timeout": 10}},
      {"wait": 3}, {"tap": )") + where + R"(},
      {"until": {"path": "level.stepIndex", "equals": 0, "timeout": 5}},
      {"dump": "next"})");
    ASSERT_TRUE(dumps.count("next"));
    EXPECT_EQ(dumps["next"]["screens"], nlohmann::json::array({"WoodturningCutUI"}));
  }
}

// Two whole levels from launch, done on every step, at the three window
// shapes: back at the menu each time, its coin counter reads the record's coins.
TEST_F(PlayerFlowCliTest, TheMenusCoinCounterReadsTheRecordAtEveryReturn) {
  std::string level = R"({"press": "buttonWoodturning"}, {"wait": 0.6}, {"press": "offer0"},
    {"until": {"path": "level.step", "equals": "WoodturningCutStep", "timeout": 5}}, {"wait": 1})";
  for (int step = 0; step < 5; ++step) level += R"(, {"press": "buttonDone"}, {"wait": 1.5})";
  level += R"(, {"until": {"path": "texts.LevelCompletedUI.textGoNext", "equals": ["TAP TO CONTINUE"], "timeout": 10}},
    {"tap": [0.5, 0.6]},
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 10}}, {"wait": 0.5})";
  for (const char* shape : {"[540, 1170]", "[1170, 540]", "[800, 800]"}) {
    SCOPED_TRACE(shape);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "game.json";
    std::ofstream(script) << R"({"screen": )" << shape << R"(, "steps": [
      {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 20}}, )"
                          << level << R"(, {"dump": "first"}, )" << level << R"(, {"dump": "second"}]})";
    const test::ShellResult r = test::RunShell(std::string(WOODSHOP_BINARY) + " --headless --ads none --data-dir " +
                                                   dir.string() + " --script " + script.string(),
                                               dir);
    ASSERT_EQ(r.status, 0) << r.out;
    int returns = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object() || !j.contains("dump")) continue;
      const auto& state = j["state"];
      ++returns;
      EXPECT_GT(state["userData"]["money"].get<int>(), 150) << "the level paid";
      EXPECT_EQ(state["texts"]["MainMenuView"]["textCash"],
                nlohmann::json::array({std::to_string(state["userData"]["money"].get<int>())}));
    }
    EXPECT_EQ(returns, 2);
  }
}

// The shop from the menu, by presses alone: a log bought with coins is
// chosen, the coins and the choice are stored, and a restart finds both.
TEST_F(PlayerFlowCliTest, TheShopFromTheMenuBuysAndChoosesALogThatARestartKeeps) {
  const char* menu = R"({"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 20}})";
  Script("--ads none", std::string(menu) + R"(, {"quit": true})");
  {
    // Coins to spend: the record as a player who has earned 1000.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = json_set(value, '$.money', 1000) WHERE key = 'user_data'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
  }
  auto dumps = Script("--ads none", std::string(menu) + R"(,
    {"press": "buttonShop"}, {"wait": 0.7},
    {"expect": {"path": "screenState.ShopPopup.selectedIndex", "equals": 0}},
    {"expect": {"path": "texts.ShopPopup.label", "contains": "300"}},
    {"press": "log_oak"},
    {"expect": {"path": "userData.money", "equals": 700}},
    {"expect": {"path": "userData.currentLogId", "equals": "log_oak"}},
    {"dump": "bought"},
    {"press": "buttonClose"}, {"wait": 0.5},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"]}},
    {"dump": "closed"})");
  ASSERT_TRUE(dumps.count("bought"));
  const auto& tags = dumps["bought"]["texts"]["ShopPopup"]["label"];
  EXPECT_EQ(std::find(tags.begin(), tags.end(), "300"), tags.end()) << "the price tag goes: " << tags;
  EXPECT_NE(std::find(tags.begin(), tags.end(), "900"), tags.end()) << "the others stay";
  EXPECT_NE(dumps["bought"]["userData"]["unlockedLogIds"].dump().find("log_oak"), std::string::npos);

  dumps = Script("--ads none", std::string(menu) + R"(, {"dump": "again"})");
  ASSERT_TRUE(dumps.count("again"));
  EXPECT_EQ(dumps["again"]["userData"]["money"], 700);
  EXPECT_EQ(dumps["again"]["userData"]["currentLogId"], "log_oak");
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The bonus and the chest played through their buttons, as a script's press
// does: the calendar button opens the bonus, an x2 claim whose advert fails
// leaves it due, a claim pays and shows the countdown; a player with four
// levels cleared meets the chest after the fifth, opens chests by press, and
// its close leads back to the menu.
TEST_F(PlayerFlowCliTest, TheDailyBonusAndTheChestArePlayedByPress) {
  auto dumps = Script("--ads failing --now \"2026-03-01 10:00:00\"", R"(
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 30}},
    {"press": "buttonDailyBonus"}, {"wait": 1.2},
    {"expect": {"path": "texts.DailyBonusView.buttonClaim", "equals": ["CLAIM"]}},
    {"press": "buttonClaimX2"}, {"wait": 1},
    {"expect": {"path": "userData.money", "equals": 150}},
    {"expect": {"path": "screenState.DailyBonusView.due", "equals": true}},
    {"press": "buttonClaim"}, {"wait": 3},
    {"expect": {"path": "userData.money", "equals": 400}},
    {"dump": "claimed"},
    {"press": "buttonNothanks"}, {"wait": 0.5},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"]}})");
  ASSERT_TRUE(dumps.contains("claimed"));
  EXPECT_EQ(dumps["claimed"]["userData"]["dailyBonusIndex"], 1);
  // Claimed at ten in the morning: the next bonus at midnight, 14 hours less the seconds the run took.
  const std::string countdown = dumps["claimed"]["texts"]["DailyBonusView"]["textTime"][0].get<std::string>();
  EXPECT_TRUE(countdown.starts_with("13:59:")) << countdown;

  {  // Four levels cleared, as if played.
    auto settings = SqliteStoredSettings::Open((dir / SqliteStoredSettings::kFileName).string());
    ASSERT_TRUE(settings);
    auto record = nlohmann::json::parse(settings->GetString("user_data", "{}"));
    record["passCount"] = 4;
    settings->SetString("user_data", record.dump());
    settings->Save();
  }
  dumps = Script("--ads none --now \"2026-03-01 11:00:00\"", R"(
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 30}}, {"wait": 0.5},
    {"press": "buttonWoodturning"}, {"wait": 0.8},
    {"press": "offer0"},
    {"until": {"path": "level.step", "equals": "WoodturningCutStep", "timeout": 10}}, {"wait": 0.5},
    {"press": "buttonDone"}, {"wait": 1.5}, {"press": "buttonDone"}, {"wait": 1.5}, {"press": "buttonDone"},
    {"wait": 1.5}, {"press": "buttonDone"}, {"wait": 1.5}, {"press": "buttonDone"},
    {"until": {"path": "texts.LevelCompletedUI.textGoNext", "equals": ["TAP TO CONTINUE"], "timeout": 15}},
    {"press": "buttonContinue"},
    {"until": {"path": "screens", "contains": "RewardChestPopup", "timeout": 10}}, {"wait": 1.2},
    {"dump": "chest"},
    {"press": "chest1"}, {"press": "chest5"}, {"press": "chest9"}, {"press": "chest2"},
    {"wait": 3},
    {"dump": "opened"},
    {"press": "buttonClose"},
    {"until": {"path": "level", "equals": null, "timeout": 10}},
    {"dump": "menu"})");
  ASSERT_TRUE(dumps.contains("menu"));
  const auto& chest = dumps["chest"]["screenState"]["RewardChestPopup"];
  const auto& opened = dumps["opened"]["screenState"]["RewardChestPopup"];
  EXPECT_EQ(dumps["chest"]["userData"]["passCount"], 5);
  EXPECT_EQ(opened["chestIndex"], 3) << "a fourth tap without a key opens nothing";
  const auto& pools = chest["rewardPools"];
  const int paid = pools[0][0].get<int>() + pools[0][1].get<int>() + pools[0][2].get<int>();
  EXPECT_EQ(opened["paid"], paid);
  EXPECT_EQ(dumps["opened"]["userData"]["money"].get<int>(), dumps["chest"]["userData"]["money"].get<int>() + paid);
  EXPECT_EQ(dumps["menu"]["screens"], nlohmann::json::array({"MainMenuView", "ShopButtonView"}));
  EXPECT_EQ(dumps["menu"]["userData"]["money"], dumps["opened"]["userData"]["money"]);
}

}  // namespace
}  // namespace ws
