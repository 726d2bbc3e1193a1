/*
 * Takes a player's progress record through its cycle: read from one JSON text in the stored
 * settings, completed with defaults, changed in memory, saved and read again. Launch stands for a
 * new run; it drops the loaded record and reads the store, so unsaved changes are lost. For
 * damaged input the usable fields are kept, the others fall back, and the original text is set
 * aside under its own key before a save can replace it. The manual clock fixes the dates and the
 * names of those keys.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>

#include "ProgressFixture.h"

namespace ws {
namespace {

using nlohmann::ordered_json;
using Ids = std::vector<std::string>;

class UserDataTest : public ProgressFixture {
 protected:
  // Stores a record made of `fields` as the previous run would have left it.
  void Store(const ordered_json& fields) { settings.SetString("user_data", fields.dump()); }

  // Reads the current values, flushed or not. The keys are copies, so a caller may delete entries
  // while looping over the result.
  std::vector<std::string> DamagedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : settings.values())
      if (key.starts_with("user_data_damaged_")) keys.push_back(key);
    return keys;
  }
};

TEST_F(UserDataTest, FirstLaunchGivesTheNewRecordWithDefaults) {
  UserData& u = Launch();
  EXPECT_TRUE(UserData::IsLoaded());
  // Loading itself counts the launch: a new record comes out as 1, and a stored 4 becomes 5.
  EXPECT_EQ(u.sessionCount, 1);
  EXPECT_TRUE(u.IsFirstOpen());
  EXPECT_EQ(u.dayActive, 1);
  EXPECT_EQ(u.money, 150);
  EXPECT_EQ(u.woodturningLevel, 1);
  EXPECT_EQ(u.woodLaserLevel, 1);
  EXPECT_EQ(u.woodCarveLevel, 1);
  EXPECT_EQ(u.unlockedChiselIds, Ids{"chisel_sqr_big"});
  EXPECT_EQ(u.currentLogId, "log_pine");
  EXPECT_EQ(u.currentTableId, "table_1");
  EXPECT_EQ(u.currentLatheId, "lathe_0");
  EXPECT_EQ(u.currentWoodBoardId, "wood_board_0");
  EXPECT_EQ(u.currentLaserId, "laser_0");
  EXPECT_EQ(u.unlockedLogIds, Ids{"log_pine"});
  EXPECT_EQ(u.unlockTableIds, Ids{"table_1"});
  EXPECT_TRUE(u.unlockedSprayCanIds.empty());
  // The clock stands at 12:00, but the date is kept without its time of day, which lets later
  // launches count whole days from it.
  EXPECT_EQ(u.firstOpenDateData, "01/01/2026 00:00:00");
  // The daily bonus is claimable at once: its moment is today's midnight.
  EXPECT_EQ(u.GetDailyBonusTime(), DateTime::FromCivil(2026, 1, 1));
  EXPECT_LE(u.GetDailyBonusTime(), clock.Now());
  EXPECT_EQ(u.dailyBonusTimeData, "01/01/2026 00:00:00");
  // Loading alone stores nothing.
  EXPECT_FALSE(settings.HasKey("user_data"));
  EXPECT_EQ(settings.flushCount(), 0);
}

TEST_F(UserDataTest, DayActiveCountsLocalMidnightsSinceTheFirstLaunch) {
  // The day is the number of midnights passed plus one, not elapsed hours. From 23:50 to 00:05 is
  // fifteen minutes but gives day 2. From 27 February 08:00 to 2 March 07:00 is less than 72
  // hours, yet three midnights pass, so it is day 4.
  struct Case {
    DateTime first, second;
    int dayActive;
  } cases[] = {
      {DateTime::FromCivil(2026, 1, 1, 9, 0, 0), DateTime::FromCivil(2026, 1, 1, 23, 59, 59), 1},
      {DateTime::FromCivil(2026, 1, 1, 23, 50, 0), DateTime::FromCivil(2026, 1, 2, 0, 5, 0), 2},
      {DateTime::FromCivil(2026, 1, 1, 0, 0, 0), DateTime::FromCivil(2026, 1, 2, 23, 59, 59), 2},
      {DateTime::FromCivil(2026, 2, 27, 8, 0, 0), DateTime::FromCivil(2026, 3, 2, 7, 0, 0), 4},
      // The device clock set back by half a day: still day 1.
      {DateTime::FromCivil(2026, 1, 1, 9, 0, 0), DateTime::FromCivil(2025, 12, 31, 12, 0, 0), 1},
  };
  for (const Case& c : cases) {
    settings = MemoryStoredSettings();
    clock.SetNow(c.first);
    Launch();
    // Loading stores nothing, so without this save the next launch would again be a first one.
    UserData::Save();
    clock.SetNow(c.second);
    UserData& u = Launch();
    EXPECT_EQ(u.sessionCount, 2) << c.second.ToInvariantString();
    EXPECT_FALSE(u.IsFirstOpen());
    EXPECT_EQ(u.dayActive, c.dayActive) << c.first.ToInvariantString() << " -> " << c.second.ToInvariantString();
    // The second launch must keep the first day's date, or the count would start over each time.
    EXPECT_EQ(u.firstOpenDateData, c.first.Date().ToInvariantString());
  }
}

TEST_F(UserDataTest, DefaultItemsAreAddedWithoutDisturbingStoredOnes) {
  // Defaults are appended after stored ids, and one already in the list keeps its place and is not
  // repeated. A selection stands if its item is unlocked: "log_oak" stays, while "table_9" is in
  // no list and gives way to "table_1". An empty selection also takes the default.
  struct Case {
    const char* what;
    ordered_json stored;
    Ids logs, tables;
    const char* currentLog;
    const char* currentTable;
  } cases[] = {
      {"table not unlocked", {{"currentTableId", "table_9"}, {"unlockTableIds", {"table_3"}}},
       {"log_pine"}, {"table_3", "table_1"}, "log_pine", "table_1"},
      {"other log selected", {{"currentLogId", "log_oak"}, {"unlockedLogIds", {"log_oak"}}},
       {"log_oak", "log_pine"}, {"table_1"}, "log_oak", "table_1"},
      {"default log selected", {{"currentLogId", "log_pine"}, {"unlockedLogIds", {"log_oak"}}},
       {"log_oak", "log_pine"}, {"table_1"}, "log_pine", "table_1"},
      {"default already listed", {{"currentLogId", ""}, {"unlockedLogIds", {"log_oak", "log_pine", "log_ash"}}},
       {"log_oak", "log_pine", "log_ash"}, {"table_1"}, "log_pine", "table_1"},
  };
  for (const Case& c : cases) {
    Store(c.stored);
    UserData& u = Launch();
    EXPECT_EQ(u.unlockedLogIds, c.logs) << c.what;
    EXPECT_EQ(u.unlockTableIds, c.tables) << c.what;
    EXPECT_EQ(u.currentLogId, c.currentLog) << c.what;
    EXPECT_EQ(u.currentTableId, c.currentTable) << c.what;
  }
  Store({{"unlockedChiselIds", {"chisel_round"}}});
  EXPECT_EQ(Launch().unlockedChiselIds, (Ids{"chisel_round", "chisel_sqr_big"}));
}

// A plain Load with a record in memory returns false and changes nothing, so several callers may
// ask for it without losing unsaved progress or counting a session twice.
TEST_F(UserDataTest, OnlyTheFirstLoadOfARunLoads) {
  UserData& u = Launch();
  u.money = 999;
  EXPECT_FALSE(UserData::Load(false));
  EXPECT_EQ(UserData::current.get(), &u);
  EXPECT_EQ(u.sessionCount, 1);
  EXPECT_EQ(u.money, 999);

  // A forced reload reads the store again into the same object.
  EXPECT_TRUE(UserData::Load(true));
  // The object keeps its address over a forced reload, so pointers held elsewhere stay valid. Its
  // contents do not survive: the unsaved 999 is gone, and since nothing was stored the count
  // starts at 1 again.
  EXPECT_EQ(UserData::current.get(), &u);
  EXPECT_EQ(u.money, 150);
  EXPECT_EQ(u.sessionCount, 1);
}

TEST_F(UserDataTest, SaveBeforeAnyLoadWritesNothing) {
  settings.SetString("user_data", R"({"money":4321})");
  // With no record loaded there is nothing to write; storing a default one here would wipe out the
  // player's 4321 coins.
  UserData::Save();
  EXPECT_EQ(settings.flushCount(), 0);
  EXPECT_EQ(settings.GetString("user_data"), R"({"money":4321})");
  EXPECT_EQ(Launch().money, 4321);
}

TEST_F(UserDataTest, GetWoodturningProductDataAppendsOncePerId) {
  UserData& u = Launch();
  // This reference is held across 101 later appends and must still point to the same record.
  // Storage that moves its elements as it grows, such as a plain vector, would break that.
  WoodturningProductData& a = u.GetWoodturningProductData("vase_01");
  a.skinId = "oak";
  EXPECT_EQ(u.woodturingProductDatas.size(), 1u);
  EXPECT_EQ(&u.GetWoodturningProductData("vase_01"), &a);
  EXPECT_EQ(u.woodturingProductDatas.size(), 1u);
  // Case matters; and later appends leave earlier records where they were.
  for (int i = 0; i < 100; ++i) u.GetWoodturningProductData("piece_" + std::to_string(i));
  WoodturningProductData& upper = u.GetWoodturningProductData("VASE_01");
  // The first record, the hundred pieces and the upper-case id make 102.
  EXPECT_EQ(u.woodturingProductDatas.size(), 102u);
  EXPECT_EQ(&u.GetWoodturningProductData("vase_01"), &a);
  EXPECT_EQ(a.skinId, "oak");
  EXPECT_TRUE(upper.skinId.empty());
  EXPECT_EQ(&u.woodturingProductDatas.back(), &upper);
}

TEST_F(UserDataTest, JsonKeysFollowDeclarationOrderCompactly) {
  // These spellings are the stored format and have to stay as they are. Unknown keys are ignored
  // and missing ones take new-record values, so a renamed key would silently reset that field in
  // existing saves. A new field needs its name here at its place in the declaration.
  static constexpr std::array<const char*, 35> kKeys = {
      "dailyBonusTimeData", "dailyBonusIndex", "firstOpenDateData", "sessionCount", "dayActive",
      "woodturningLevel", "startCount", "passCount", "woodturningCommonOfferIndices",
      "woodturningSpecialOfferIndex", "woodLaserLevel", "woodCarveLevel", "money", "woodLaserUnlocked",
      "woodCarveUnlocked", "interstitalImpression", "rewardedImpression", "rated", "currentLogId",
      "currentTableId", "currentLatheId", "currentWoodBoardId", "currentLaserId", "unlockTableIds",
      "unlockedLogIds", "unlockedChiselIds", "unlockedPatternIds", "unlockedColorIds", "unlockedGradientIds",
      "unlockedDecalIds", "unlockedWoodBoardIds", "unlockedLaserIds", "unlockedSprayCanIds", "unlockedLatheIds",
      "woodturingProductDatas"};
  const std::string text = UserData().ToJson();
  // A search for spaces works on a fresh record because its dates are still empty; a filled date
  // such as "01/01/2026 00:00:00" contains one.
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;
  // ordered_json keeps keys in the order of the text, whereas the library's default type sorts
  // them and would hide a wrong order.
  const ordered_json j = ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, std::vector<std::string>(kKeys.begin(), kKeys.end()));
  EXPECT_TRUE(text.starts_with(R"({"dailyBonusTimeData":"","dailyBonusIndex":0,"firstOpenDateData":"",)")) << text;
  EXPECT_NE(text.find(R"("money":150,"woodLaserUnlocked":false,)"), std::string::npos);
  EXPECT_NE(text.find(R"("woodturningCommonOfferIndices":[],)"), std::string::npos);
}

TEST_F(UserDataTest, EveryFieldSurvivesSaveAndReload) {
  UserData& u = Launch();
  u.dailyBonusIndex = 3;
  // Tomorrow's midnight differs from the value that loading fills in, so a lost date would be
  // noticed.
  u.SetDailyBonusTime(DateTime::FromCivil(2026, 1, 2, 0, 0, 0));
  u.woodturningLevel = 12;
  u.startCount = 30;
  u.passCount = 25;
  u.woodturningCommonOfferIndices = {4, 0, 2};
  u.woodturningSpecialOfferIndex = 5;
  u.money = UserData::kMaxMoney;
  u.woodCarveUnlocked = true;
  u.interstitalImpression = 9;
  u.rated = true;
  // One id holds a multi-byte UTF-8 character and the other double quotes, which must be escaped
  // in the JSON and restored on reading.
  u.unlockedDecalIds = {"decal_\xE6\x9C\xA8", "decal_\"q\""};
  WoodturningProductData& piece = u.GetWoodturningProductData("vase_01");
  piece.skinId = "oak";
  // Neither 0.1f nor 1e-7f is exact in binary. They are written in short form, 0.1 and 1e-07, yet
  // have to read back as the very same floats.
  piece.edges = {{0.1f, 0.25f}, {1e-7f, 1.8f}};
  UserData::Save();
  EXPECT_EQ(settings.flushCount(), 1);
  const std::string text = settings.GetString("user_data");
  EXPECT_NE(text.find(R"({"id":"vase_01","skinId":"oak","edges":[{"x":0.1,"y":0.25},{"x":1e-07,"y":1.8}]})"),
            std::string::npos)
      << text;

  // Launch unloads the record that `u` refers to, so the expected lists are copied first.
  const UserData saved = u;
  UserData& r = Launch();
  EXPECT_EQ(r.sessionCount, 2);
  EXPECT_EQ(r.GetDailyBonusTime(), DateTime::FromCivil(2026, 1, 2));
  EXPECT_EQ(r.dailyBonusIndex, 3);
  EXPECT_EQ(r.woodturningLevel, 12);
  EXPECT_EQ(r.startCount, 30);
  EXPECT_EQ(r.passCount, 25);
  EXPECT_EQ(r.woodturningCommonOfferIndices, saved.woodturningCommonOfferIndices);
  EXPECT_EQ(r.woodturningSpecialOfferIndex, 5);
  EXPECT_EQ(r.money, UserData::kMaxMoney);
  EXPECT_TRUE(r.woodCarveUnlocked);
  EXPECT_FALSE(r.woodLaserUnlocked);
  EXPECT_EQ(r.interstitalImpression, 9);
  EXPECT_TRUE(r.rated);
  EXPECT_EQ(r.unlockedDecalIds, saved.unlockedDecalIds);
  ASSERT_EQ(r.woodturingProductDatas.size(), 1u);
  EXPECT_EQ(r.woodturingProductDatas[0].skinId, "oak");
  EXPECT_EQ(r.woodturingProductDatas[0].edges, saved.woodturingProductDatas[0].edges);  // bit-exact floats
  // The stored piece holds id, skinId and edges; the texture is not part of the text and is null
  // after loading.
  EXPECT_EQ(r.woodturingProductDatas[0].paintTexture, nullptr);
  // Apart from the session count, saving again gives the same text.
  r.sessionCount = 1;
  // The clock has not moved, so dates and day count are the same, and any other difference would
  // mean a field changed on its way through the store.
  EXPECT_EQ(r.ToJson(), text);
}

TEST_F(UserDataTest, UnknownKeysAreIgnoredAndMissingOnesTakeNewRecordValues) {
  Store({{"woodLaserLevel", 3}, {"someFutureField", {{"a", 1}}}, {"money", 7}});
  UserData& u = Launch();
  EXPECT_EQ(u.woodLaserLevel, 3);
  EXPECT_EQ(u.money, 7);
  EXPECT_EQ(u.woodCarveLevel, 1);
  EXPECT_EQ(u.currentLogId, "log_pine");
  // An unknown key is not damage, so no copy is set aside, although the next save drops that key.
  EXPECT_TRUE(DamagedKeys().empty());
  UserData::Save();
  EXPECT_EQ(settings.GetString("user_data").find("someFutureField"), std::string::npos);
}

TEST_F(UserDataTest, StoredDatesThatDoNotParse) {
  // Neither date has the stored month/day/year form. The day count is worked out from the
  // first-open date, so with that unreadable the stored 17 has to stand.
  Store({{"dailyBonusTimeData", "tomorrow"}, {"firstOpenDateData", "2025-06-01"}, {"sessionCount", 4},
         {"dayActive", 17}});
  UserData& u = Launch();
  // The bonus moment falls back to today's midnight: claimable.
  EXPECT_EQ(u.GetDailyBonusTime(), DateTime::FromCivil(2026, 1, 1));
  EXPECT_EQ(u.dailyBonusTimeData, "01/01/2026 00:00:00");
  // The first-open date is left alone and the day count stays as stored.
  EXPECT_EQ(u.firstOpenDateData, "2025-06-01");
  EXPECT_EQ(u.dayActive, 17);
  EXPECT_EQ(u.sessionCount, 5);

  // The month comes first: 01/03 is 3 January. A bonus date in the future is kept as stored, so
  // the bonus cannot be claimed yet.
  Store({{"dailyBonusTimeData", "01/03/2026 00:00:00"}, {"sessionCount", 4}});
  UserData& v = Launch();
  EXPECT_EQ(v.GetDailyBonusTime(), DateTime::FromCivil(2026, 1, 3));
  // An empty first-open date is taken as today.
  EXPECT_EQ(v.firstOpenDateData, "01/01/2026 00:00:00");
  EXPECT_EQ(v.dayActive, 1);
}

TEST_F(UserDataTest, DamagedRecordIsKeptAsideAndSurvivesLaterSaves) {
  // Covers JSON cut short, plain words, an array and null, which parse but are not objects, raw
  // bytes, and blanks. Each must start a new record without an error reaching the caller.
  const std::string damaged[] = {"{\"money\":12,\"woodturningLevel\":", "not json at all", "[1,2,3]", "null",
                                 "\x01\xff\xfe", "   "};
  std::vector<std::string> seen;
  for (const std::string& text : damaged) {
    settings.SetString("user_data", text);
    UserData& u = Launch();
    EXPECT_EQ(u.money, 150) << text;
    EXPECT_EQ(u.sessionCount, 1) << text;
    // Saving replaces the damaged text under the main key, so from here on it exists only in its
    // set-aside copy.
    UserData::Save();
    // The new record is saved and every damaged text so far is still there.
    std::string error;
    EXPECT_TRUE(UserData::FromJson(settings.GetString("user_data"), error)) << error;
    seen.push_back(text);
    std::vector<std::string> kept;
    for (const std::string& key : DamagedKeys()) kept.push_back(settings.GetString(key));
    // Keys come back in the store's order, not the order of damage, so both lists are sorted
    // before they are compared.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = seen;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
  }
  // All at the same second, so the keys had to be told apart.
  EXPECT_EQ(DamagedKeys().size(), std::size(damaged));
  // Equal sizes mean no entry is still waiting for a flush, so the copies are as lasting as the
  // new record.
  EXPECT_EQ(settings.flushed().size(), settings.values().size());
}

TEST_F(UserDataTest, WrongTypedFieldsFallBackAndTheOriginalIsKept) {
  // One bad element costs its whole list: the 3 discards "log_oak" too, leaving just the default.
  // The number 1 is not accepted as a boolean, and 4294967296 is 2 to the 32nd, too large for a
  // 32-bit field. Piece "a" loses its edges because x is a string, but stays in the list with its
  // id.
  const std::string text =
      R"({"money":"lots","woodturningLevel":4,"unlockedLogIds":["log_oak",3],"rated":1,)"
      R"("dailyBonusIndex":4294967296,"woodturingProductDatas":[{"id":"a","edges":[{"x":"1","y":2}]},{"id":"b"}]})";
  settings.SetString("user_data", text);
  UserData& u = Launch();
  EXPECT_EQ(u.money, 150);
  EXPECT_EQ(u.woodturningLevel, 4);
  EXPECT_EQ(u.unlockedLogIds, Ids{"log_pine"});
  EXPECT_FALSE(u.rated);
  EXPECT_EQ(u.dailyBonusIndex, 0);
  ASSERT_EQ(u.woodturingProductDatas.size(), 2u);
  EXPECT_EQ(u.woodturingProductDatas[0].id, "a");
  EXPECT_TRUE(u.woodturingProductDatas[0].edges.empty());
  EXPECT_EQ(u.woodturingProductDatas[1].id, "b");
  UserData::Save();
  const auto keys = DamagedKeys();
  // Several faults in one record still make one copy, named after the second at which it was
  // loaded.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(settings.GetString(keys[0]), text);
  EXPECT_EQ(keys[0], "user_data_damaged_" + std::to_string(clock.Now().SecondsSince1970()));
}

TEST_F(UserDataTest, NegativeSessionCountCountsAsDamage) {
  // The count only rises, so this comes from a damaged or forged record.
  const std::string text = R"({"sessionCount":-2147483648,"money":900})";
  settings.SetString("user_data", text);
  UserData& u = Launch();
  // The negative count is thrown away before this launch is counted, giving 1, while the coins
  // beside it are kept.
  EXPECT_EQ(u.sessionCount, 1);
  EXPECT_EQ(u.money, 900);
  UserData::Save();
  const auto keys = DamagedKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(settings.GetString(keys[0]), text);
}

TEST_F(UserDataTest, CoinsSaturateAtTheMaximumAndNeverFallBelowZero) {
  struct Case {
    int32_t money;
    int64_t amount;
    int32_t after;
  };
  constexpr int32_t kMax = UserData::kMaxMoney;
  // Sums are held between zero and the maximum: 150 + 191 gives 341, 50 - 100 gives 0, and ten
  // below the maximum plus 191 stops at the maximum. The 64-bit extremes matter because a plain
  // sum of 7 and INT64_MAX would itself overflow before any limit could be applied.
  for (const Case c : {Case{150, 191, 341}, Case{kMax - 10, 191, kMax}, Case{kMax, 1, kMax}, Case{kMax, -100, kMax - 100},
                       Case{50, -100, 0}, Case{0, INT64_MIN, 0}, Case{7, INT64_MAX, kMax},
                       Case{kMax, int64_t{INT32_MAX} * 4, kMax}}) {
    SCOPED_TRACE(std::to_string(c.money) + " + " + std::to_string(c.amount));
    UserData u;
    u.money = c.money;
    u.AddMoney(c.amount);
    EXPECT_EQ(u.money, c.after);
  }
}

TEST_F(UserDataTest, StoredCoinsOutsideZeroToTheMaximumAreDamage) {
  struct Case {
    int64_t stored;
    int32_t loaded;
    bool damaged;
  };
  // The two sides differ: a negative amount falls back to the new record's 150, while one above
  // the maximum is cut down to it. Both count as damage; the two limits themselves, zero and the
  // maximum, do not.
  for (const Case c : {Case{-1, 150, true}, Case{INT32_MIN, 150, true}, Case{INT32_MAX, UserData::kMaxMoney, true},
                       Case{UserData::kMaxMoney + 1LL, UserData::kMaxMoney, true},
                       Case{UserData::kMaxMoney, UserData::kMaxMoney, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.stored);
    // Removes copies left by earlier cases, so the count below belongs to this one alone.
    for (const std::string& key : DamagedKeys()) settings.DeleteKey(key);
    const std::string text = ordered_json{{"money", c.stored}, {"woodturningLevel", 9}}.dump();
    Store(ordered_json::parse(text));
    UserData& u = Launch();
    EXPECT_EQ(u.money, c.loaded);
    EXPECT_EQ(u.woodturningLevel, 9) << "the rest of the record stays";
    const auto keys = DamagedKeys();
    ASSERT_EQ(keys.size(), c.damaged ? 1u : 0u);
    if (c.damaged) EXPECT_EQ(settings.GetString(keys[0]), text);
  }
}

TEST_F(UserDataTest, KeptPiecesOutsideTheLimitsAreSetAsideAndNothingElseIsLost) {
  auto piece = [](const std::string& id, ordered_json edges) {
    return ordered_json{{"id", id}, {"skinId", "pine"}, {"edges", std::move(edges)}};
  };
  // Spreads n points evenly from -3.75 to 3.75 at one height. It divides by n - 1, so n must be at
  // least 2; with 2 it gives just the two ends.
  auto line = [](size_t n, float y) {
    ordered_json edges = ordered_json::array();
    for (size_t i = 0; i < n; ++i) edges.push_back({{"x", -3.75 + 7.5 * double(i) / double(n - 1)}, {"y", y}});
    return edges;
  };
  // The first piece sits right at the limits and must be kept. The other five each break one rule:
  // a point too many, an enormous y, x beyond the end at -3.8, a negative y, and y at 1.9 where
  // 1.8 still passes.
  ordered_json pieces = ordered_json::array({
      piece("good", line(WoodturningProductData::kMaxEdgePoints, 1.8f)),
      piece("too_many_points", line(WoodturningProductData::kMaxEdgePoints + 1, 0.9f)),
      piece("huge", ordered_json::array({{{"x", 0}, {"y", 3.4e38}}, {{"x", 1}, {"y", 1}}})),
      piece("past_the_end", ordered_json::array({{{"x", -3.8}, {"y", 1}}, {{"x", 1}, {"y", 1}}})),
      piece("inside_out", ordered_json::array({{{"x", 0}, {"y", -0.5}}, {{"x", 1}, {"y", 1}}})),
      piece("too_thick", ordered_json::array({{{"x", 0}, {"y", 1.9}}, {{"x", 1}, {"y", 1}}})),
  });
  // Filled with small good pieces until three are past the limit.
  while (pieces.size() < UserData::kMaxKeptPieces + 8) pieces.push_back(piece("p" + std::to_string(pieces.size()), line(2, 1)));
  Store({{"money", 420}, {"woodturningLevel", 6}, {"woodturingProductDatas", pieces}});
  // Taken before the launch, since the later save replaces the text under this key.
  const std::string text = settings.GetString("user_data");

  UserData& u = Launch();
  EXPECT_EQ(u.money, 420);
  EXPECT_EQ(u.woodturningLevel, 6);
  ASSERT_EQ(u.woodturingProductDatas.size(), UserData::kMaxKeptPieces);
  EXPECT_EQ(u.woodturingProductDatas.front().id, "good");
  EXPECT_EQ(u.woodturingProductDatas.front().edges.size(), WoodturningProductData::kMaxEdgePoints);
  // Indices 1 to 5 were faulty, so the first filler, "p6", moves up behind "good".
  EXPECT_EQ(u.woodturingProductDatas[1].id, "p6");
  // The fillers run from p6 to p(max + 7). "good" takes one place, so max - 1 of them fit, ending
  // at p(max + 4), and the last three are dropped.
  EXPECT_EQ(u.woodturingProductDatas.back().id, "p" + std::to_string(UserData::kMaxKeptPieces + 4));
  // An empty Fault() text means the piece is within the limits.
  for (const auto& kept : u.woodturingProductDatas) EXPECT_EQ(kept.Fault(), "") << kept.id;
  UserData::Save();
  const auto keys = DamagedKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(settings.GetString(keys[0]), text) << "the whole original is kept aside once";

  // Saved without them: the next launch finds nothing damaged.
  Launch();
  // Still one copy: the saved record no longer holds the rejected pieces, so loading it sets
  // nothing more aside.
  EXPECT_EQ(DamagedKeys().size(), 1u);
}

}  // namespace
}  // namespace ws
