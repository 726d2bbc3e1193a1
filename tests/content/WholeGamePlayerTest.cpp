// The woodturning built-in player plays the whole game from the menu: once a
// board mode opens it takes its turn there (bought for coins, or tried for an
// advert while too few), through the same touches as the mode's own player, and
// the record keeps the board levels' counters and the coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "content/WoodturningAutoPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStoredSettings.h"
#include "progress/UserData.h"

namespace ws {
namespace {

struct Case {
  const char* name;
  int day;       // of play, as the calendar says
  int money;
  int passes;    // levels already played: whose turn comes first
  std::string ads;
  int levels;
  std::vector<std::string> modes;    // what each level played
  std::vector<std::string> entries;  // how each board level was entered
  bool laserOwned;
};

TEST(WholeGamePlayer, EntersTheBoardModesOnceTheyOpen) {
  const std::vector<Case> cases = {
      {"carve then laser bought", 3, 2500, 1, "normal", 2, {"woodcarve", "woodlaser"}, {"owned", "bought"}, true},
      {"laser tried for an advert", 3, 0, 2, "normal", 1, {"woodlaser"}, {"tried"}, false},
      {"too few coins and no adverts", 3, 0, 2, "none", 1, {"woodturning"}, {}, false},
      {"woodcarve still locked", 1, 2500, 1, "none", 1, {"woodturning"}, {}, false},
      // The laser's turn comes only once a board mode has opened by itself.
      {"no board mode open yet", 1, 0, 2, "normal", 1, {"woodturning"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DateTime first = DateTime::FromCivil(2030, 1, 1, 10, 0, 0);
    MemoryStoredSettings settings;
    nlohmann::json seed{{"money", c.money},
                        {"sessionCount", 1},
                        {"passCount", c.passes},
                        {"firstOpenDateData", first.Date().ToInvariantString()}};
    settings.SetString(UserData::kStoredKey, seed.dump());
    const auto lines = WoodturningAutoPlayer::Run({.assetsDir = WOODSHOP_ASSETS_DIR,
                                                   .levels = c.levels,
                                                   .seed = 5,
                                                   .settings = &settings,
                                                   .now = first.AddDays(c.day - 1),
                                                   .ads = c.ads});
    ASSERT_EQ(lines.size(), c.modes.size());
    size_t board = 0;
    int carved = 0, lasered = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      SCOPED_TRACE(line.dump());
      EXPECT_EQ(line["mode"], c.modes[i]);
      if (c.modes[i] == "woodturning") {
        EXPECT_TRUE(line.contains("target"));
        EXPECT_TRUE(line.contains("accuracy"));
        continue;
      }
      ASSERT_LT(board, c.entries.size());
      EXPECT_EQ(line["entry"], c.entries[board++]);
      EXPECT_GT(line["cutSeconds"].get<float>(), 0);
      const int paid = line["coinsAfter"].get<int>() - line["coinsBefore"].get<int>();
      if (line["entry"] == "bought") {
        // The price left, the level's reward came.
        EXPECT_LT(paid, 0);
        EXPECT_GT(paid, -2000);
      } else {
        EXPECT_GT(paid, 0);
      }
      carved += c.modes[i] == "woodcarve";
      lasered += c.modes[i] == "woodlaser";
    }
    std::string error;
    const auto record = UserData::FromJson(settings.GetString(UserData::kStoredKey), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->money, lines.back()["coinsAfter"].get<int>());
    EXPECT_EQ(record->woodCarveLevel, 1 + carved);
    EXPECT_EQ(record->woodLaserLevel, 1 + lasered);
    EXPECT_EQ(record->woodLaserUnlocked, c.laserOwned);
    EXPECT_EQ(record->passCount, c.passes + c.levels);
  }
}

}  // namespace
}  // namespace ws
