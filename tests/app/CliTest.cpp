// The woodshop program end to end: arguments, headless runs, the stored
// record across launches, the scenario runner.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <sqlite3.h>

#include "app/GameHost.h"
#include "platform/SqliteStoredSettings.h"
#include "ShellRun.h"

namespace ws {
namespace {

using RunResult = test::ShellResult;

// Gives each test an empty folder and runs the real program through a shell. The folder's name
// holds the process id and the test's name, so tests running side by side do not share a record.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("woodshop-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed earlier run may have left a folder under the same name, and its record would change
    // the counts the tests expect.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // `env` goes in front of the binary's path, so it can hold variable settings as well as a whole
  // command such as `timeout 60`. The line is read by a shell, so arguments with spaces need their
  // own quotes.
  RunResult Woodshop(const std::string& args, const std::string& env = "") {
    return test::RunShell(env + " " + WOODSHOP_BINARY + " " + args, dir);
  }
  // Launches the game for five frames and returns the state it prints. `extra` comes last on the
  // line; the data folder test relies on that to name another --data-dir after the default one.
  nlohmann::ordered_json Dump(const std::string& extra = "") {
    const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --frames 5 --dump-state " + extra);
    EXPECT_EQ(r.status, 0) << r.err;
    // Parsing with exceptions off turns bad output into a discarded value, which a test can check
    // for. The ordered type keeps the keys as they stand in the text.
    return nlohmann::ordered_json::parse(r.out, nullptr, false);
  }
  std::filesystem::path dir;
};

TEST_F(CliTest, RecordSurvivesLaunchesInDeclarationOrder) {
  const std::string now = "--now \"2026-03-10 21:30:00\"";
  // This launch creates the record and the next one reads it back. That is why sessionCount is 2,
  // while dayActive is still 1 under the same clock.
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
  // The day alone is stored: the launch was at 21:30, yet the time reads as midnight.
  EXPECT_EQ(u["firstOpenDateData"], "03/10/2026 00:00:00");
  std::vector<std::string> keys;
  for (auto it = u.begin(); it != u.end(); ++it) keys.push_back(it.key());
  // The count and the keys at the front, at 15 and at the back pin the order of the fields, so a
  // field added or moved shows here. The odd spellings are the stored names and have to match
  // letter for letter.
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
    // The text breaks off inside the object and so cannot be parsed. The word "broken" marks it
    // for the search in the database further down.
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
  // Opened read-only, so the check cannot alter the file it inspects.
  ASSERT_EQ(sqlite3_open_v2((dir / "settings.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT key, value FROM settings", -1, &st, nullptr), SQLITE_OK);
  bool kept = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const auto* text = sqlite3_column_text(st, 1);
    // The damaged text may be under any key except user_data: the test asks that it was kept, not
    // under what name. The pointer is tested because SQLite returns null for a NULL value.
    if (key != "user_data" && text && std::string(reinterpret_cast<const char*>(text)).find("broken") != std::string::npos)
      kept = true;
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  EXPECT_TRUE(kept) << "the damaged text is still in the database";
}

// Bytes of a file, to show it was never written.
std::string FileBytes(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A small file system of its own (root only), so it can be filled or made read-only.
class Tmpfs {
 public:
  explicit Tmpfs(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directories(at_);
    // Mounting fails without the rights for it. The result is remembered instead of failing the
    // test, so the caller can pass over the case. One megabyte is little enough to be filled
    // quickly.
    mounted_ = std::system(("mount -t tmpfs -o size=1m tmpfs " + at_.string() + " 2>/dev/null").c_str()) == 0;
  }
  ~Tmpfs() {
    // Unmounts only what this object mounted. The `!` before the cast uses the result, since some
    // compilers warn about an ignored one even when it is cast to void.
    if (mounted_) (void)!std::system(("umount " + at_.string()).c_str());
  }
  bool mounted() const { return mounted_; }
  // `how` is a mount option, "ro" or "rw". The assertion returns from this method alone; the
  // calling test goes on with the failure recorded.
  void Remount(const char* how) { ASSERT_EQ(std::system(("mount -o remount," + std::string(how) + " " + at_.string()).c_str()), 0); }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// A data folder gone wrong: each case gives one clear log line, never crashes,
// keeps the last good record where there is one and never overwrites bytes it could not read.
TEST_F(CliTest, DataFolderFaultsKeepTheLastGoodRecord) {
  const auto data = dir / "data";
  const auto db = data / "settings.db";
  const std::string run = "--headless --frames 5 --dump-state --data-dir " + data.string();
  // Each call is a launch of its own and adds one to the count it returns. After the first good
  // launch a result of 2 therefore means that the faulty run in between saved nothing and damaged
  // nothing.
  auto sessions = [&] { return Dump("--data-dir " + data.string())["userData"]["sessionCount"]; };
  // Changes the database behind the game's back. The assertions inside need the lambda to return
  // nothing.
  auto raw = [&](const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(h);
  };
  // One fault: how to cause it after a good launch, the exit status and log text it must give, and
  // what has to hold afterwards. A case without a check must leave settings.db the same byte for
  // byte.
  struct Case {
    const char* what;
    bool needsMount;
    std::function<void(Tmpfs&)> breakIt;  // after one good launch
    int status;
    const char* logged;                    // exactly once in the log
    std::function<void(Tmpfs&, const RunResult&)> check;
    std::string runAs;                     // a prefix to the command
  } cases[] = {
      {"full file system", true,
       [&](Tmpfs&) { (void)!std::system(("dd if=/dev/zero of=" + (data / "filler").string() + " bs=4k 2>/dev/null").c_str()); },
       GameHost::kProgressLostStatus, "failed, changes kept for the next try",
       [&](Tmpfs&, const RunResult&) {
         // Room has to be made first: sessions() launches the game again and expects it to save
         // and to exit with 0.
         std::filesystem::remove(data / "filler");
         EXPECT_EQ(sessions(), 2) << "the first launch's record is intact";
       }},
      {"read-only file system", true, [&](Tmpfs& fs) { fs.Remount("ro"); }, GameHost::kProgressLostStatus,
       "readonly database",
       [&](Tmpfs& fs, const RunResult&) {
         // Back to writable for the same reason, and so that the folder can be emptied afterwards.
         fs.Remount("rw");
         EXPECT_EQ(sessions(), 2);
       }},
      {"data folder replaced by a file",
       false,
       [&](Tmpfs&) {
         std::filesystem::remove_all(data);
         // A file now has the folder's name, so the program can neither use the path nor create a
         // folder there. Its text is compared later to show that it was left alone.
         std::ofstream(data) << "a file";
       },
       1, "cannot be created", [&](Tmpfs&, const RunResult&) { EXPECT_EQ(FileBytes(data), "a file"); }},
      // Root writes through any permission: the run is then another user's.
      {"read-only folder", false,
       [&](Tmpfs&) {
         // As root no permission is changed: the files belong to root, and the run is handed to
         // another user by the runAs prefix.
         if (::geteuid() == 0) return;
         std::filesystem::permissions(db, std::filesystem::perms::owner_read);
         std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       },
       GameHost::kProgressLostStatus, "readonly database",
       [&](Tmpfs&, const RunResult&) {
         // The rights are given back so that the launch in sessions() can save and the folder can
         // be deleted before the next case.
         std::filesystem::permissions(data, std::filesystem::perms::owner_all);
         std::filesystem::permissions(db, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         EXPECT_EQ(sessions(), 2) << "the first launch's record is intact";
       },
       ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""},
      {"settings.db replaced by a folder", false,
       [&](Tmpfs&) {
         std::filesystem::remove(db);
         // The inner folder shows that settings.db was neither emptied nor replaced: it would be
         // gone if the program had cleared the way for a new database.
         std::filesystem::create_directories(db / "inside");
       },
       GameHost::kProgressLostStatus, "settings.db is a folder",
       [&](Tmpfs&, const RunResult&) { EXPECT_TRUE(std::filesystem::is_directory(db / "inside")); }},
      // Opening a pipe nobody writes to would wait for ever.
      {"a pipe in settings.db's place", false,
       [&](Tmpfs&) {
         std::filesystem::remove(db);
         ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0);
       },
       GameHost::kProgressLostStatus, "settings.db is not a regular file",
       [&](Tmpfs&, const RunResult&) { EXPECT_TRUE(std::filesystem::is_fifo(db)); }},
      {"garbage settings.db", false, [&](Tmpfs&) { std::ofstream(db, std::ios::trunc) << "not a database at all, but someone's"; },
       GameHost::kProgressLostStatus, "file is not a database",
       [&](Tmpfs&, const RunResult&) { EXPECT_EQ(FileBytes(db), "not a database at all, but someone's"); }},
      {"empty settings.db", false, [&](Tmpfs&) { std::ofstream(db, std::ios::trunc); }, 0, "Woodshop started",
       [&](Tmpfs&, const RunResult&) { EXPECT_EQ(sessions(), 2) << "an empty file is a new database"; }},
      {"another schema", false,
       [&](Tmpfs&) {
         std::filesystem::remove(db);
         // A valid database whose table has the right name but other columns. Opening it succeeds,
         // and the fault shows when the key column is asked for.
         raw("CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('x', 'y')");
       },
       GameHost::kProgressLostStatus, "no such column: key", nullptr},
      {"no unique key", false,
       [&](Tmpfs&) {
         // CREATE TABLE AS copies the rows but no constraints, so `key` is no longer unique.
         // Reading still works, but SQLite refuses an ON CONFLICT clause that matches no unique
         // column.
         raw("CREATE TABLE copy AS SELECT * FROM settings; DROP TABLE settings; ALTER TABLE copy RENAME TO settings");
       },
       GameHost::kProgressLostStatus, "ON CONFLICT clause does not match", nullptr},
      {"the record stored as a blob", false,
       [&](Tmpfs&) { raw("UPDATE settings SET value = CAST(value AS BLOB) WHERE key = 'user_data'"); }, 0,
       "cannot be read (user_data)",
       [&](Tmpfs&, const RunResult& r) {
         EXPECT_NE(r.err.find("kept as \"user_data_damaged_"), std::string::npos) << r.err;
         sqlite3* h = nullptr;
         ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
         sqlite3_stmt* st = nullptr;
         // Looks for a copy that is still a blob and still holds the first launch's count. In LIKE
         // an underscore matches any one character and a percent sign any run of them, so the key
         // is matched loosely but its beginning is not.
         sqlite3_prepare_v2(h, "SELECT count(*) FROM settings WHERE key LIKE 'user_data_damaged_%' AND typeof(value) = 'blob' "
                               "AND CAST(value AS TEXT) LIKE '%\"sessionCount\":1,%'", -1, &st, nullptr);
         ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
         EXPECT_EQ(sqlite3_column_int(st, 0), 1) << "the first launch's record, byte for byte";
         sqlite3_finalize(st);
         sqlite3_close(h);
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a file, a pipe or a folder at this place.
    std::filesystem::remove_all(data);
    // Lives until the end of the pass, so the file system is unmounted before the next case
    // deletes the folder. A case that needs no mount tries one on an unused folder, just so that
    // its functions have an object to receive.
    Tmpfs fs(c.needsMount ? data : dir / "unused");
    if (c.needsMount && !fs.mounted()) {
      std::printf("[ SKIPPED  ] %s: mounting a tmpfs needs root\n", c.what);
      // Passes over this case alone; GTEST_SKIP would end the whole test and the cases after it.
      continue;
    }
    std::filesystem::create_directories(data);
    // The one good launch, which writes the record that the later checks look for.
    EXPECT_EQ(sessions(), 1);
    c.breakIt(fs);
    // Taken after the damage and before the faulty run. The type is tested first because opening a
    // pipe that has no writer would block the test itself.
    const std::string before = std::filesystem::is_regular_file(db) ? FileBytes(db) : "";
    // The limit turns a hang into a wrong exit status. It stands after runAs, so the other user's
    // command is the timeout together with the game.
    const RunResult r = Woodshop(run, c.runAs + " timeout 60");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Count(r.err, c.logged), 1u) << r.err;
    // A run that could not keep its progress says so once, as it quits.
    EXPECT_EQ(Count(r.err, "progress could not be saved"), c.status == GameHost::kProgressLostStatus ? 1u : 0u) << r.err;
    // The case that ends with 1 has no usable folder and is not asked for a dump. In the others
    // the game runs to its end and must show the 150 coins of a new player, whatever happened to
    // the file.
    if (c.status != 1) {
      const auto d = nlohmann::ordered_json::parse(r.out, nullptr, false);
      ASSERT_FALSE(d.is_discarded()) << r.out;
      EXPECT_EQ(d["userData"]["money"], 150);
    }
    // `before` is empty if settings.db was not a regular file, so this comparison suits the cases
    // that leave a readable database in place.
    if (!c.check) EXPECT_EQ(FileBytes(db), before) << "a file it cannot use is never written";
    if (c.check) c.check(fs, r);
    if (c.needsMount) std::filesystem::remove_all(data / "settings.db");
  }
}

TEST_F(CliTest, RemoteConfigIsCachedAcrossLaunches) {
  const auto file = dir / "remote.json";
  std::ofstream(file) << R"({"interstitialAd_Interval": 30.5})";
  // 30.5 is exact in binary, so it can be compared for equality after its way through text and
  // storage.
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
    // `params` is looked at only when the event has matched: operator[] on a constant value must
    // not be given a key it lacks, and other events may have no such key. The default given to
    // value() lets lines without an event pass by.
    if (j.value("event", "") == "ad_impr" && j["params"]["position"] == "none" && j["params"]["ad_format"] == "none")
      found = true;
  }
  EXPECT_TRUE(found);
  const auto unavailable = dir / "off";
  std::filesystem::create_directories(unavailable);
  Woodshop("--headless --data-dir " + unavailable.string() + " --frames 5 --analytics-unavailable");
  std::ifstream off(unavailable / "analytics.jsonl");
  std::string any;
  // Holds when the file is missing or empty, and also when its first line names no event.
  EXPECT_FALSE(std::getline(off, any) && any.find("\"event\"") != std::string::npos)
      << "nothing is logged when the service cannot start";
}

TEST_F(CliTest, AScriptStartsFromLaunchAndPressesTheMenu) {
  const auto script = dir / "launch.json";
  // The loading screen is waited out with `until` and a limit instead of a fixed number of frames.
  // The list of screens is compared whole before and after, so a settings screen left open would
  // fail the last steps.
  std::ofstream(script) << R"({"steps": [
    {"frames": 2},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView", "LoadingView"]}},
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 15}},
    {"press": "buttonSettings"},
    {"wait": 0.3},
    {"expect": {"path": "screens", "contains": "SettingView"}},
    {"expect": {"path": "screenState.SettingView.version", "contains": "-CPU"}},
    {"press": "buttonRateUs"},
    {"press": "buttonClose"},
    {"wait": 0.5},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"]}},
    {"expect": {"path": "level", "equals": null}}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("browser: open market://details?id="), std::string::npos) << "one line, nothing opened";
}

// A target the fresh log misses by exactly half its section: accuracy 50, so
// a level pays trunc(50 x 300 / 100) = 150 coins, or 450 after the x3 advert.
class LevelEndTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A plain cylinder as the target: 7.5 long from -3.75 to 3.75 at one depth of 0.9, closed on
    // the axis at both ends.
    std::ofstream(dir / "half.json") << R"({"id":"half_log","points":[[-3.75,0],[-3.75,-0.9],[3.75,-0.9],[3.75,0]]})";
  }
  // Writes the script and returns the arguments; the caller starts the game. The script presses
  // Done without cutting, waits for the reward screen and until its counter shows 50, and then
  // runs `steps`. These must be JSON objects separated by commas, with none after the last.
  std::string Play(const std::string& steps, const std::string& extra = "") {
    const auto script = dir / "level.json";
    std::ofstream(script) << R"({"steps": [{"frames": 30}, {"press": "buttonDone"},
      {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 5}},
      {"until": {"path": "screenState.LevelCompletedUI.shownAccuracy", "atLeast": 50, "timeout": 4}},
      {"wait": 0.5}, )" << steps << "]}";
    return "--headless --play turning --target " + (dir / "half.json").string() + " --data-dir " + dir.string() +
           " --script " + script.string() + " " + extra;
  }
  // The stored record as the next launch reads it.
  nlohmann::json Stored() {
    auto db = SqliteStoredSettings::Open((dir / "settings.db").string());
    // A store that does not open gives null, and damaged text gives a discarded value, so a test
    // fails on its expectation instead of on an exception.
    return db ? nlohmann::json::parse(db->GetString("user_data"), nullptr, false) : nlohmann::json();
  }
  void SetMoney(int money) {
    // A launch comes first so that there is a whole record to edit. Only the money is changed in
    // it, and the other fields stay as the game wrote them.
    Dump();
    nlohmann::json record = Stored();
    record["money"] = money;
    auto db = SqliteStoredSettings::Open((dir / "settings.db").string());
    db->SetString("user_data", record.dump());
    db->Save();
  }
};

TEST_F(LevelEndTest, TheLevelPaysItsAccuracyAndTheNextPieceFollows) {
  // A new record holds 150 coins and the level pays 150. The money must still be 150 on the reward
  // screen and reach 300 after Continue, when the level also starts again at its first step with
  // no accuracy yet.
  const RunResult r = Woodshop(Play(R"(
    {"expect": {"path": "level.step", "equals": "WoodturningEvaluateStep"}},
    {"expect": {"path": "screenState.LevelCompletedUI.reward", "equals": 150}},
    {"expect": {"path": "userData.money", "equals": 150}},
    {"press": "buttonContinue"},
    {"until": {"path": "userData.money", "equals": 300, "timeout": 3}},
    {"until": {"path": "level.stepIndex", "equals": 0, "timeout": 3}},
    {"expect": {"path": "screens", "not": ["LevelCompletedUI"]}},
    {"expect": {"path": "level.accuracy", "equals": null}})"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("scored 50.0%"), std::string::npos) << r.err;
}

TEST_F(LevelEndTest, TheRewardedAdvertTriplesTheTruncatedReward) {
  // The advert makes the reward 3 x 150 = 450, and with the 150 at the start that gives 600. The
  // extra second and the repeated check at the end show that the coins are not paid twice.
  const RunResult r = Woodshop(Play(R"(
    {"until": {"path": "ads.mediated.rewardedReady", "equals": true, "timeout": 10}},
    {"press": "buttonClaimX3"},
    {"until": {"path": "screenState.LevelCompletedUI.claimX3", "equals": true, "timeout": 8}},
    {"expect": {"path": "screenState.LevelCompletedUI.reward", "equals": 450}},
    {"until": {"path": "screens", "equals": ["LevelCompletedUI"], "timeout": 5}},
    {"press": "buttonContinue"},
    {"until": {"path": "userData.money", "equals": 600, "timeout": 3}},
    {"wait": 1},
    {"expect": {"path": "userData.money", "equals": 600}})", "--ads normal"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(LevelEndTest, KeepingWithTooFewCoinsKeepsNothing) {
  // One coin too few: in the next test 100 coins are spent down to 0 on the same button.
  SetMoney(99);
  const RunResult r = Woodshop(Play(R"(
    {"press": "buttonKeep"},
    {"expect": {"path": "screenState.NotificationView.message", "equals": "NOT ENOUGH COINS"}},
    {"expect": {"path": "userData.money", "equals": 99}},
    {"expect": {"path": "userData.woodturingProductDatas", "equals": []}},
    {"expect": {"path": "screenState.LevelCompletedUI.productKept", "equals": false}})"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // A refused purchase must leave no picture behind either, not just no entry in the record.
  EXPECT_FALSE(std::filesystem::exists(dir / "woodturning_half_log.png"));
}

TEST_F(LevelEndTest, AKeptPieceIsInTheGalleryWithItsPictureAfterARestart) {
  // Exactly enough for one piece, so the balance is 0 after keeping it and 150 once the reward
  // lands.
  SetMoney(100);
  const RunResult keep = Woodshop(Play(R"(
    {"press": "buttonKeep"},
    {"expect": {"path": "userData.money", "equals": 0}},
    {"expect": {"path": "userData.woodturingProductDatas.0.id", "equals": "half_log"}},
    {"press": "buttonContinue"},
    {"until": {"path": "userData.money", "equals": 150, "timeout": 3}})"));
  ASSERT_EQ(keep.status, 0) << keep.out << keep.err;
  ASSERT_TRUE(std::filesystem::exists(dir / "woodturning_half_log.png"));

  // The gallery knows the shipped designs only: show the kept piece as one of them.
  nlohmann::json record = Stored();
  record["woodturingProductDatas"][0]["id"] = "bottle_01";
  {
    // The block closes the store before the game opens the same file again.
    auto db = SqliteStoredSettings::Open((dir / "settings.db").string());
    db->SetString("user_data", record.dump());
    db->Save();
  }
  // The picture's file name is made from the design's id, so it is renamed along with the record.
  std::filesystem::rename(dir / "woodturning_half_log.png", dir / "woodturning_bottle_01.png");
  const auto script = dir / "gallery.json";
  std::ofstream(script) << R"({"steps": [{"frames": 10},
    {"expect": {"path": "screens", "contains": "WoodturningCollection"}},
    {"expect": {"path": "screenState.WoodturningCollection.count", "equals": 1}},
    {"expect": {"path": "screenState.WoodturningCollection.design", "equals": "bottle_01"}},
    {"press": "buttonExport"}]})";
  const RunResult gallery =
      Woodshop("--headless --play gallery --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(gallery.status, 0) << gallery.out << gallery.err;
  EXPECT_NE(gallery.err.find("reload " + (dir / "woodturning_bottle_01.png").string()), std::string::npos)
      << "the picture is read back: " << gallery.err;
  EXPECT_NE(gallery.err.find("exported to " + (dir / "woodturning_bottle_01.glb").string()), std::string::npos)
      << gallery.err;
  // A size above 1000 bytes rules out an empty or barely begun export.
  EXPECT_GT(std::filesystem::file_size(dir / "woodturning_bottle_01.glb"), 1000u);
}

TEST_F(LevelEndTest, AKillRightAfterTheCoinsLandLosesNone) {
  // The money can never be -1, so the last step keeps the game running until it is killed. The
  // dump before it prints the word that tells the test the coins have landed.
  const std::string args = Play(R"(
    {"press": "buttonContinue"},
    {"until": {"path": "userData.money", "equals": 300, "timeout": 3}},
    {"dump": "landed"},
    {"until": {"path": "userData.money", "equals": -1, "timeout": 100000}})");
  // The shell's pid is the game's once it execs; the game is killed, never quit.
  FILE* p = ::popen(("exec " + std::string(WOODSHOP_BINARY) + " " + args + " 2>/dev/null & echo $!; wait").c_str(),
                    "r");
  ASSERT_NE(p, nullptr);
  // Room for a long line, as a dump puts the whole state on one.
  char line[1 << 16];
  ASSERT_TRUE(std::fgets(line, sizeof line, p));
  // The first line read is the process id that the shell echoes right after starting the game in
  // the background.
  const pid_t pid = static_cast<pid_t>(std::atol(line));
  bool landed = false;
  while (!landed && std::fgets(line, sizeof line, p)) landed = std::string(line).find("\"landed\"") != std::string::npos;
  ::kill(pid, SIGKILL);
  ::pclose(p);
  // Checked after the kill and pclose, so a failure here leaves no game running. If the game ends
  // too soon, the pipe closes, fgets returns null and `landed` stays false.
  ASSERT_TRUE(landed);
  // SIGKILL cannot be caught, so nothing can be saved on the way out: 300 must have been on disk
  // before. pclose has waited for the shell, and the shell for the game, so the file is no longer
  // in use.
  EXPECT_EQ(Stored()["money"], 300) << "the coins were saved as they landed";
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
    // Each run has its own folder. In a shared one the second run would start from the first one's
    // record and differ from it.
    const auto data = dir / ("run" + std::to_string(run));
    std::filesystem::create_directories(data);
    const RunResult r = Woodshop("--headless --play turning --seed 7 --now \"2026-05-01 10:00:00\" --data-dir " +
                                 data.string() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[run] = r.out;
  }
  // Two empty outputs would be equal as well, so the comparison below needs this.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]) << "the record, the profile and the times match byte for byte";
}

TEST_F(CliTest, OfflineAdvertUnlocksNothingOnTheLathe) {
  const auto script = dir / "offline.json";
  // The small square chisel is locked, and with adverts offline its press brings a notice while
  // rnd_big stays in the hand. The last press picks a chisel that a new player already owns, which
  // shows that the buttons still work and that only the unlocking was refused.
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
  // Each string is a whole command line to be refused: a value missing or out of range, an unknown
  // option or word, a date that does not parse or lies too far ahead, half a window size, and
  // headless runs whose options do not make up a complete request.
  for (const char* args : {"--frames", "--frames -3", "--bogus", "--now yesterday",
                           "--now \"9999-12-31 23:59:59\"", "--window 10", "--ads maybe",
                           "--review maybe", "--headless", "--headless --autoplay decal"}) {
    const RunResult r = Woodshop(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: woodshop"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(CliTest, NoDisplayWithoutHeadlessSaysSo) {
  const auto data = dir / "data";
  // SDL alone would fall back to an invisible offscreen window and run for ever; the timeout ends that.
  for (const char* driver : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
    // `driver` goes among the arguments of env. The first is a setting that asks for x11; the
    // second is an option that removes the variable, so that the choice of a driver is left open.
    const RunResult r =
        Woodshop("--data-dir " + data.string(),
                 std::string("timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY ") + driver + " SDL_AUDIODRIVER=dummy");
    // timeout exits with 124 when it has to end a command, so a 3 also shows that the game stopped
    // by itself.
    EXPECT_EQ(r.status, 3) << driver << ": " << r.err;
    EXPECT_NE(r.err.find("no display available"), std::string::npos) << driver << ": " << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << driver << ": " << r.err;
    // The folder is shared by both passes and nothing creates it here, so either pass would be
    // caught making it.
    EXPECT_FALSE(std::filesystem::exists(data)) << driver << ": nothing is touched before the window opens";
  }
}

// A capture may use the offscreen driver with no display; under the sanitizers
// this run also fails on any leak at exit, the graphics driver's included.
TEST_F(CliTest, ScreenshotRunsWithoutADisplayAndExitsCleanly) {
  const auto png = dir / "shot.png";
  const RunResult r = Woodshop("--play turning --screenshot " + png.string() + " --after-frames 3 --data-dir " +
                                   (dir / "data").string(),
                               "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
  // Exit status 4 means that no graphics context could be had. That is the machine's lack and not
  // a failure, so it is sorted out before the status is compared with 0.
  if (r.status == 4) GTEST_SKIP() << "no OpenGL here: " << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(png)) << r.err;
}

// A window asked for N frames stops after them, as the headless run does,
// instead of running until someone closes it.
TEST_F(CliTest, AWindowWithFramesQuitsAfterThem) {
  const RunResult r = Woodshop("--frames 30 --dump-state --data-dir " + (dir / "data").string(),
                               "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                               "SDL_AUDIODRIVER=dummy");
  if (r.status == 4) GTEST_SKIP() << "no OpenGL here: " << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dump = nlohmann::json::parse(r.out);
  // The count is exact: one frame too many or too few fails, not just a window that stays open.
  EXPECT_EQ(dump["time"]["frameCount"], 30) << r.out.substr(0, 300);
}

// The X server takes the window away (a kill of the client, as xkill does):
// the switch just changed is saved and the game ends with one line.
TEST_F(CliTest, AWindowKilledFromOutsideSavesAndEndsWithOneLine) {
  // Both tools must be found, as `&&` makes the status that of the first one missing. A machine
  // without them skips the test.
  if (test::RunShell("command -v xvfb-run && command -v xdotool", dir).status != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  const auto data = dir / "data";
  const auto script = dir / "vibrate.json";
  // The dump tells the shell below that the switch has been pressed. The wait of 600 seconds is
  // longer than the 200 allowed to the whole command, so the game is still running when its window
  // is taken away.
  std::ofstream(script) << R"({"steps": [
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 30}},
    {"press": "buttonVibration"}, {"dump": "switched"}, {"wait": 600}]})";
  // Woodshop puts the binary's path after the `env` text, so here the path becomes $0 of the small
  // shell program and the two quoted arguments become $1 and $2. That program starts the game in
  // the background, looks up to 900 times at 0.1 s intervals for the dump, kills the newest window
  // found for the game's process and prints the status that `wait` returns.
  const RunResult r = Woodshop(
      "'" + data.string() + "' '" + script.string() + "'",
      "timeout 200 xvfb-run -a env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
      "sh -c '\"$0\" --ads none --data-dir \"$1\" --script \"$2\" > \"$1.out\" & P=$!; "
      "for i in $(seq 900); do grep -q switched \"$1.out\" 2>/dev/null && break; sleep 0.1; done; "
      "xdotool windowkill $(xdotool search --pid $P | tail -1); wait $P; echo status=$?'");
  // The line is printed only if the shell program reached its end. Checking for it first tells a
  // timeout from a game that ended with the wrong status.
  ASSERT_NE(r.out.find("status="), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("woodshop: the window was closed from outside"), std::string::npos) << r.err;
  // Xlib's own message for a lost server connection contains these words; the game's single line
  // has to take its place.
  EXPECT_EQ(r.err.find("X connection"), std::string::npos) << r.err;
  auto db = SqliteStoredSettings::Open((data / "settings.db").string());
  ASSERT_TRUE(db);
  // The default of 1 makes a value that was never stored fail too.
  EXPECT_EQ(db->GetInt("vibrate", 1), 0) << "the switch changed before the kill was saved";
}

TEST_F(CliTest, ScriptChecksAndDumps) {
  const auto script = dir / "s.json";
  // Steps are numbered from 0, so the one that asks for at least 1000 coins is step 7. It has to
  // fail, as a new player has 150, and its report must follow the line of the "mid" dump.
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
  // A script that runs and fails gives 1; one that is refused when it is read gives 2, as
  // BrokenScriptIsRefused shows.
  EXPECT_EQ(r.status, 1);
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const auto dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["dump"], "mid");
  // The `until` step before the dump has waited for frame 60, so the dump cannot show an earlier
  // one.
  EXPECT_GE(dump["state"]["time"]["frameCount"].get<int>(), 60);
  EXPECT_EQ(dump["state"]["screen"], nlohmann::json::array({400, 800}));
  const auto fail = nlohmann::json::parse(second);
  EXPECT_EQ(fail["failed"], 7);
  EXPECT_NE(fail["why"].get<std::string>().find("userData.money"), std::string::npos);
}

// --window sets the screen of every run, a script's too (a script may name its
// own screen, which a given --window replaces); the gallery opens as a mode
// without an error line.
TEST_F(CliTest, TheScreenAndTheModeAreTheOnesAskedFor) {
  struct Case {
    const char* name;
    const char* screen;  // the script's "screen" entry, or ""
    const char* args;
    nlohmann::json expected;
  };
  // Two numbers in braces become a JSON array, to be compared with the dump's screen entry. The
  // fourth case pins the size used when neither the script nor the command line names one, 540 by
  // 1170.
  const std::vector<Case> cases = {
      {"script without a screen, --window", "", "--window 800x800", {800, 800}},
      {"script with a screen, --window", R"("screen": [540, 1170],)", "--window 1170x540", {1170, 540}},
      {"script with a screen alone", R"("screen": [700, 900],)", "", {700, 900}},
      {"script without a screen alone", "", "", {540, 1170}},
      {"the gallery as a mode", "", "--play gallery --window 1170x540", {1170, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto script = dir / "screen.json";
    // The screen entry brings its own comma, so the object is valid JSON with it and without it.
    std::ofstream(script) << "{" << c.screen << R"( "steps": [{"frames": 3}, {"dump": "s"}]})";
    const RunResult r = Woodshop(std::string("--headless --ads none --data-dir ") + dir.string() + " " + c.args +
                                 " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // Just the first line of the output is parsed, up to the line break, as the dump stands on a
    // line of its own.
    const auto dump = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << r.out;
    EXPECT_EQ(dump["state"]["screen"], c.expected);
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  }
  // The same option without a script. --dump-state prints the state itself, so `screen` is at the
  // top here, while a script's dump holds it under `state`.
  const RunResult windowed = Woodshop("--headless --frames 2 --dump-state --window 800x800 --data-dir " + dir.string());
  ASSERT_EQ(windowed.status, 0) << windowed.err;
  EXPECT_EQ(nlohmann::json::parse(windowed.out)["screen"], nlohmann::json::array({800, 800}));
}

TEST_F(CliTest, WrongTypedStepFailsCleanly) {
  const auto script = dir / "typed.json";
  // "ten" is a string where a number belongs. The status is 1 and the report names step 0, so the
  // mistake counts as a failed step and not as a script that could not be read.
  std::ofstream(script) << R"({"steps": [{"until": {"path": "time.frameCount", "atLeast": "ten", "timeout": 1}}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 1);
  const auto fail = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(fail.is_discarded()) << r.out;
  EXPECT_EQ(fail["failed"], 0);
}

TEST_F(CliTest, BrokenScriptIsRefused) {
  const auto script = dir / "bad.json";
  // One step with two actions leaves open which is meant. The script is refused as a whole, with
  // status 2 and the step's number in the log instead of a report in the output.
  std::ofstream(script) << R"({"steps": [{"wait": 1, "tap": [0, 0]}]})";
  const RunResult r = Woodshop("--headless --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("step 0"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The whole woodturning level, through every step's screen as a player goes:
// cut, sand, spray, pattern, decal, the evaluation with its reward, then the
// next piece's level.
TEST_F(CliTest, AWholeWoodturningLevelPaysItsRewardAndTheNextLevelFollows) {
  const auto script = dir / "level.json";
  // After the sanding the script waits 1.5 s, as the spray step plays a one-second intro before
  // its screen and can appear. At the end 151 coins are enough to prove a payment, because a new
  // player starts with 150 and the reward depends on the accuracy.
  std::ofstream(script) << R"({"steps": [{"frames": 30},
    {"expect": {"path": "level.step", "equals": "WoodturningCutStep"}},
    {"drag": {"from": [0.3, 0.30], "to": [0.7, 0.55], "seconds": 1.5}},
    {"press": "buttonDone"}, {"wait": 1.0},
    {"expect": {"path": "level.step", "equals": "WoodturningSpongeStep"}},
    {"expect": {"path": "screens", "contains": "WoodturningSpongeUI"}},
    {"expect": {"path": "screens", "not": ["WoodturningCutUI"]}},
    {"press": "buttonDone"}, {"wait": 1.5},
    {"expect": {"path": "level.step", "equals": "WoodturningSprayPaintStep"}},
    {"drag": {"from": [0.3, 0.5], "to": [0.7, 0.6], "seconds": 1.0}},
    {"press": "buttonDone"}, {"wait": 1.0},
    {"expect": {"path": "level.step", "equals": "WoodturningPatternPaintStep"}},
    {"press": "buttonDone"}, {"wait": 1.0},
    {"expect": {"path": "level.step", "equals": "WoodturningDecalPaintStep"}},
    {"tap": [0.5, 0.55]},
    {"press": "buttonDone"},
    {"until": {"path": "screens", "contains": "LevelCompletedUI", "timeout": 6}},
    {"expect": {"path": "level.step", "equals": "WoodturningEvaluateStep"}},
    {"expect": {"path": "level.accuracy", "atLeast": 1}},
    {"wait": 4},
    {"press": "buttonContinue"},
    {"until": {"path": "level.target", "equals": "bottle_02", "timeout": 10}},
    {"expect": {"path": "level.step", "equals": "WoodturningCutStep"}},
    {"expect": {"path": "userData.money", "atLeast": 151}}]})";
  const RunResult r = Woodshop("--headless --play woodturning --ads none --data-dir " + dir.string() + " --script " +
                               script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Done on the cut: from the remote level on, an interstitial comes first and the
// sanding begins when it closes; one level below, the sanding begins at once.
TEST_F(CliTest, TheCutsDoneWaitsForAnAdvertFromTheRemoteLevelOn) {
  struct Case {
    int threshold;
    bool advert;
  } cases[] = {{1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    // The second case has to start at level 1 as well, so the record of the first is thrown away.
    std::filesystem::remove_all(dir / "data");
    const auto remote = dir / "remote.json";
    // The player is at level 1: a threshold of 1 is reached, 2 is not.
    std::ofstream(remote) << R"({"minLevelTurningShowAd": )" << c.threshold << R"(, "minLevelShowAd": 1})";
    const auto script = dir / "gate.json";
    // The step is looked at two frames after Done. With an advert the level must still be on the
    // cut with something full-screen showing; without one it must already be on the sanding with
    // nothing shown. The last step is common to both: the sanding comes within 12 seconds.
    std::ofstream(script) << R"({"steps": [{"wait": 40},
      {"press": "buttonDone"}, {"frames": 2},
      {"expect": {"path": "level.step", "equals": ")"
                          << (c.advert ? "WoodturningCutStep" : "WoodturningSpongeStep") << R"("}},
      {"expect": {"path": "ads.screen.fullscreen", ")" << (c.advert ? "not" : "equals") << R"(": null}},
      {"until": {"path": "level.step", "equals": "WoodturningSpongeStep", "timeout": 12}}]})";
    const RunResult r = Woodshop("--headless --play woodturning --ads normal --remote-config " + remote.string() +
                                 " --data-dir " + (dir / "data").string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The built-in player of whole levels, from launch: every level is played to
// its reward, and the coins carry over from one level to the next.
TEST_F(CliTest, TheBuiltInPlayerPlaysWholeLevelsFromLaunch) {
  const RunResult r = Woodshop("--headless --autoplay woodturning --levels 2");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  // Starts at a new player's 150 coins and takes over each line's coinsAfter, so coins lost or
  // gained between two levels would show in the next line's coinsBefore.
  int levels = 0, coins = 150;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    ++levels;
    EXPECT_EQ(j["level"], levels);
    EXPECT_EQ(j["coinsBefore"], coins) << line;
    EXPECT_GE(j["accuracy"].get<float>(), 90.0f) << line;
    EXPECT_GT(j["seconds"].get<float>(), 10.0f) << line;
    coins = j["coinsAfter"].get<int>();
  }
  // Also fails on empty output, for which the loop would check nothing.
  EXPECT_EQ(levels, 2);
}

// With --data-dir the built-in player plays the real game in that folder:
// from its saved record, saving as a player's game does, with the window's
// clock, advert and remote settings; without it, nothing reaches a folder.
TEST_F(CliTest, TheBuiltInPlayerPlaysAndSavesInTheDataFolder) {
  // The fields of one output line that are later compared with the saved record.
  struct Level {
    int coinsBefore, coinsAfter;
    bool kept;
    int dailyBonus;
  };
  // Appends one entry for each level played. The list is a parameter and not the result because
  // the assertion inside needs a function that returns nothing.
  auto play = [&](const std::string& args, std::vector<Level>& levels) {
    const RunResult r = Woodshop("--headless --autoplay woodturning " + args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line);
      levels.push_back({j["coinsBefore"].get<int>(), j["coinsAfter"].get<int>(), j["kept"].get<bool>(),
                        j["dailyBonus"].get<int>()});
    }
  };
  auto record = [](const std::filesystem::path& d) {
    // A missing record falls back to the text "null", which parses to a JSON null instead of
    // throwing; the check for an object then reports it.
    auto settings = SqliteStoredSettings::Open((d / SqliteStoredSettings::kFileName).string());
    return settings ? nlohmann::json::parse(settings->GetString("user_data", "null")) : nlohmann::json();
  };
  const auto data = dir / "data";
  std::vector<Level> first;
  play("--levels 3 --seed 5 --now \"2026-03-04 05:06:07\" --data-dir " + data.string(), first);
  ASSERT_EQ(first.size(), 3u);
  auto saved = record(data);
  ASSERT_TRUE(saved.is_object()) << "no record in " << data;
  EXPECT_EQ(saved["money"], first.back().coinsAfter);
  // A new player starts at level 1, so three cleared levels leave the record at 4. They were all
  // played in one launch, hence a session count of 1.
  EXPECT_EQ(saved["woodturningLevel"], 4);
  EXPECT_EQ(saved["sessionCount"], 1);
  EXPECT_EQ(saved["firstOpenDateData"], "03/04/2026 00:00:00") << "--now is the calendar's start";
  // Kept for the comparison with the runs that hold adverts back. It has to be above 0, or fewer
  // than this would be impossible.
  const int interstitials = saved["interstitalImpression"].get<int>();
  EXPECT_GT(interstitials, 0);
  int kept = 0;
  // A bool adds as 0 or 1, so this counts the pieces kept; the record must list just as many, each
  // with its picture on disk.
  for (const Level& l : first) kept += l.kept;
  ASSERT_GT(kept, 0) << "seed 5 keeps a piece";
  EXPECT_EQ(static_cast<int>(saved["woodturingProductDatas"].size()), kept);
  for (const auto& piece : saved["woodturingProductDatas"])
    EXPECT_TRUE(std::filesystem::exists(data / ("woodturning_" + piece["id"].get<std::string>() + ".png")));

  // The next run goes on from the saved record.
  std::vector<Level> second;
  play("--levels 1 --seed 6 --now \"2026-03-05 05:06:07\" --data-dir " + data.string(), second);
  ASSERT_EQ(second.size(), 1u);
  // A day later, with levels cleared, the day's bonus opened by itself and was claimed first.
  EXPECT_EQ(second[0].dailyBonus, 250);
  // The bonus of 250 is added to what the last run left before the level's own coins are counted.
  // A run that ignored the saved record would start from 150 instead.
  EXPECT_EQ(second[0].coinsBefore, first.back().coinsAfter + 250);
  saved = record(data);
  EXPECT_EQ(saved["dailyBonusIndex"], 1);
  EXPECT_EQ(saved["money"], second[0].coinsAfter);
  EXPECT_EQ(saved["sessionCount"], 2);

  // No adverts, or remote values that hold them back, as in a window.
  std::ofstream(dir / "remote.json") << R"({"minLevelShowAd": 1000, "minLevelTurningShowAd": 1000,
    "minLevelSpongeShowAd": 1000, "minLevelColorShowAd": 1000, "minLevelPatternShowAd": 1000,
    "levelShowInterOnSelectChisel": 1000, "levelShowInterOnSelectColor": 1000})";
  // Both runs repeat the first one's seed, clock and number of levels in a fresh folder, so the
  // advert settings are what differs.
  for (const std::string& settings : {std::string("--ads none"), "--remote-config " + (dir / "remote.json").string()}) {
    SCOPED_TRACE(settings);
    const auto other = dir / "other";
    std::filesystem::remove_all(other);
    std::vector<Level> levels;
    play("--levels 3 --seed 5 --now \"2026-03-04 05:06:07\" " + settings + " --data-dir " + other.string(), levels);
    // With no adverts the count must be below 1, so exactly 0. The remote values need only bring
    // it below the first run's count.
    EXPECT_LT(record(other)["interstitalImpression"].get<int>(), settings == "--ads none" ? 1 : interstitials);
  }

  // Without a folder the player's game goes to a temporary one, never the default.
  const auto home = dir / "home";
  // XDG_DATA_HOME moves the default data folder into the test's own, so a wrong write is noticed
  // here and the real folder of whoever runs the test is left alone.
  const RunResult r = Woodshop("--headless --autoplay woodturning --levels 1", "XDG_DATA_HOME=" + home.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(home / "woodshop"));
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The menu's gallery button opens the kept pieces in place of the workshop;
// its close control brings the menu back.
TEST_F(CliTest, TheMenusGalleryOpensAndClosesBackToTheMenu) {
  const auto script = dir / "gallery.json";
  // The gallery is opened twice with one close between, which shows that the menu works again
  // after coming back. The folder is new, so the gallery has to open with no kept pieces too.
  std::ofstream(script) << R"({"steps": [
    {"until": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"], "timeout": 15}},
    {"press": "buttonCollection"}, {"wait": 0.5},
    {"expect": {"path": "screens", "contains": "WoodturningCollection"}},
    {"expect": {"path": "screens", "not": ["MainMenuView"]}},
    {"press": "buttonClose"}, {"wait": 0.5},
    {"expect": {"path": "screens", "equals": ["MainMenuView", "ShopButtonView"]}},
    {"press": "buttonCollection"}, {"wait": 0.5},
    {"expect": {"path": "screens", "contains": "WoodturningCollection"}}]})";
  const RunResult r = Woodshop("--headless --ads none --data-dir " + dir.string() + " --script " + script.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace ws
