// A purchase reaches the database file at once: a kill right after it (the
// window destroyed from outside, a crash) loses nothing paid for.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Clock.h"
#include "platform/SqliteStoredSettings.h"
#include "economy/GameUtilsUnlock.h"
#include "progress/ItemDataChisel.h"
#include "progress/UserData.h"

namespace ws {
namespace {

// The stored record as the file holds it, read past every cache.
std::string RecordOnDisk(const std::string& path) {
  // A second connection, opened read-only, sees what has been committed to the file and not what
  // the game still holds in memory.
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'user_data'", -1, &st, nullptr);
    // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into a
    // string first.
    if (st && sqlite3_step(st) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  // Outside the if because a failed open can still hand back a handle that needs closing; closing
  // null does nothing.
  sqlite3_close(db);
  return text;
}

TEST(UnlockSave, CoinsAndTheUnlockAreInTheFileBeforeAnyPauseOrQuit) {
  const auto dir = std::filesystem::temp_directory_path() / ("ws_unlock_save_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / SqliteStoredSettings::kFileName).string();
  {
    // The inner scope closes the database before its directory is removed.
    auto settings = SqliteStoredSettings::Open(file);
    ASSERT_TRUE(settings);
    // Settings and clock are put in place first, then any record from an earlier test is dropped,
    // so that Load reads from this file.
    StoredSettings::SetCurrent(settings.get());
    ManualClock clock;
    UserData::SetClock(&clock);
    UserData::Unload();
    ASSERT_TRUE(UserData::Load(false));
    ItemDataChisel chisel;
    chisel.id = "chisel_paid";
    chisel.currencyType = UnlockCurrency::Cash;
    chisel.amount = 100;
    GameUtils::CommonCheckUnlockWithAdsOrCash(
        &chisel, "unlock_chisel", [] { UserData::current->unlockedChiselIds.push_back("chisel_paid"); });

    // Read while UserData is still loaded, so no later save can be what put the purchase there. A
    // price of 100 leaving 50 means the fresh record began with 150.
    std::string error;
    const auto onDisk = UserData::FromJson(RecordOnDisk(file), error);
    ASSERT_TRUE(onDisk) << error;
    EXPECT_EQ(onDisk->money, 50);
    EXPECT_NE(std::find(onDisk->unlockedChiselIds.begin(), onDisk->unlockedChiselIds.end(), "chisel_paid"),
              onDisk->unlockedChiselIds.end());
    // The clock and the settings are locals of this scope, so the global pointers to them are
    // cleared before they are destroyed, and the record is unloaded while both still exist.
    UserData::Unload();
    UserData::SetClock(nullptr);
    StoredSettings::SetCurrent(nullptr);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws
