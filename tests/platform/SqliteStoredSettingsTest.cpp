/*
 * Checks that settings survive in a SQLite file, and that the memory and SQLite stores answer
 * alike. Each test gets its own folder, and most write through one store, destroy it and open
 * another on the same path, so what comes back was read from disk. Other tests put obstacles in
 * the store's way: a child process killed in mid-save, paths that hold no usable database, a
 * blocked journal, and rows or tables edited directly through SQLite. Changes wait in the store
 * until Save, and the pending count and the failure callback show whether they reached the file.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/MemoryStoredSettings.h"
#include "platform/SqliteStoredSettings.h"

#include <sqlite3.h>

namespace ws {
namespace {

namespace fs = std::filesystem;

// A private folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("ws_settings_{}_{}_{}", getpid(), info->test_suite_name(), info->name());
    // Typed suites have a slash in their name, as in "StoredSettingsContract/0", which would
    // otherwise split the folder name into two path levels.
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = fs::temp_directory_path() / name;
    // An earlier run that died may have left a folder under the same process id, so the test
    // clears it and starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  // Only joins the names. A name with slashes, such as "no/such/settings.db", gives a path whose
  // parent folders do not exist.
  std::string File(const char* name = SqliteStoredSettings::kFileName) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// ---------------------------------------------------------------- both backends keep the same contract

template <class T>
class StoredSettingsContract : public ::testing::Test {
 protected:
  // The SQLite store opens the same path on each call, while the memory store starts empty each
  // time. The contract tests therefore stay within one store and never reopen.
  std::unique_ptr<StoredSettings> Make() {
    if constexpr (std::is_same_v<T, MemoryStoredSettings>)
      return std::make_unique<MemoryStoredSettings>();
    else
      return SqliteStoredSettings::Open(folder.File());
  }
  // A fixture member outlives the test body's locals, so the store is destroyed before its folder
  // is removed.
  TempFolder folder;
};
using Backends = ::testing::Types<MemoryStoredSettings, SqliteStoredSettings>;
TYPED_TEST_SUITE(StoredSettingsContract, Backends);

TYPED_TEST(StoredSettingsContract, KindsDefaultsAndDeletion) {
  auto s = this->Make();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_EQ(s->GetInt("a", 7), 7);
  EXPECT_EQ(s->GetString("a", "d"), "d");
  s->SetInt("a", -5);
  s->SetFloat("f", 0.035f);
  // An empty string is a stored value, not a missing one: HasKey must be true and the default "d"
  // must not come back.
  s->SetString("t", "");
  EXPECT_TRUE(s->HasKey("a"));
  EXPECT_EQ(s->GetInt("a", 7), -5);
  EXPECT_EQ(s->GetFloat("f"), 0.035f);
  EXPECT_TRUE(s->HasKey("t"));
  EXPECT_EQ(s->GetString("t", "d"), "");
  // Another kind reads as absent; setting another kind replaces the value.
  EXPECT_EQ(s->GetString("a", "d"), "d");
  // An int is not converted to a float on reading. The caller's 2.0 comes back, not -5.0.
  EXPECT_EQ(s->GetFloat("a", 2.0f), 2.0f);
  s->SetString("a", "now text");
  EXPECT_EQ(s->GetInt("a", 7), 7);
  EXPECT_EQ(s->GetString("a"), "now text");
  s->DeleteKey("a");
  s->DeleteKey("never there");
  EXPECT_FALSE(s->HasKey("a"));
  // Saving must not bring a deleted key back, nor drop the values that stay.
  s->Save();
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_EQ(s->GetFloat("f"), 0.035f);
}

// ---------------------------------------------------------------- the database file

class SqliteStoredSettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteStoredSettings> Open() { return SqliteStoredSettings::Open(folder.File()); }
  TempFolder folder;
};

TEST_F(SqliteStoredSettingsTest, SavedValuesComeBackAfterReopen) {
  // Two-, three- and four-byte UTF-8 sequences, with both kinds of quote and control characters,
  // which would break a statement built by pasting the text in.
  const std::string unicode = "caf\xC3\xA9 \xE6\x9C\xA8\xE5\xB7\xA5 \xF0\x9F\xAA\xB5 \"quoted\" 'single' \n\t end";
  // Every seventh byte varies (index 0 is 'a', 7 is 'h', 14 is 'o'), so lost or shifted parts of
  // the text show up in the comparison.
  std::string large(3'000'000, 'x');
  for (size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('a' + i % 26);
  large[12345] = '\0';  // embedded NUL survives
  {
    // The inner scope destroys this store, so the checks below read the file and not its memory.
    auto s = Open();
    ASSERT_TRUE(s);
    s->SetInt("vibrate", 0);
    s->SetInt("min", INT32_MIN);
    s->SetFloat("gap", 0.035f);
    // Below the smallest normal float, about 1.18e-38, so a path that flushes tiny values to zero
    // would fail.
    s->SetFloat("tiny", 1e-38f);
    s->SetString("user_data", unicode);
    s->SetString("big", large);
    s->SetString("gone", "soon");
    s->Save();
    // "gone" is already in the file, so the second save has to remove a row as well as overwrite
    // "vibrate".
    s->DeleteKey("gone");
    s->SetInt("vibrate", 1);
    s->Save();
    EXPECT_EQ(s->pendingCount(), 0u);
  }
  auto s = Open();
  ASSERT_TRUE(s);
  // The default 9 is neither the old 0 nor the new 1, so a missing row cannot pass for a saved
  // one.
  EXPECT_EQ(s->GetInt("vibrate", 9), 1);
  EXPECT_EQ(s->GetInt("min"), INT32_MIN);
  EXPECT_EQ(s->GetFloat("gap"), 0.035f);
  EXPECT_EQ(s->GetFloat("tiny"), 1e-38f);
  EXPECT_EQ(s->GetString("user_data"), unicode);
  EXPECT_EQ(s->GetString("big"), large);
  EXPECT_FALSE(s->HasKey("gone"));
  EXPECT_EQ(s->GetInt("gap", 4), 4);  // kinds survive too
}

TEST_F(SqliteStoredSettingsTest, ChangesWithoutSaveAreNotKept) {
  {
    auto s = Open();
    s->SetString("user_data", "old");
    s->Save();
    s->SetString("user_data", "new");
    s->SetInt("music", 0);
    s->DeleteKey("user_data");
    // Pending changes count keys, not calls: "user_data" was set and then deleted but counts once,
    // and "music" makes two.
    EXPECT_EQ(s->pendingCount(), 2u);
  }
  auto s = Open();
  EXPECT_EQ(s->GetString("user_data"), "old");
  EXPECT_FALSE(s->HasKey("music"));
}

// Killed at random moments while saving, the file always holds one whole save.
TEST_F(SqliteStoredSettingsTest, KillDuringSaveLeavesOldOrNewNeverAMix) {
  // Forty values of a little over 2000 bytes make each save about 80 KB, which gives the kill a
  // wide span to land in.
  constexpr int kKeys = 40;
  int lastSeen = -1;
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The parent's store from the last round is already destroyed here, as a SQLite connection
    // must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto s = Open();
      // _exit skips destructors and the test framework, so the child neither deletes the shared
      // folder nor reports results of its own.
      if (!s) _exit(2);
      // Counting on from the file makes the number rise from round to round, which the parent
      // relies on.
      int generation = s->GetInt("generation", 0);
      for (bool told = false;; told = true) {
        ++generation;
        // Each value ends in the generation. Key 27 holds 2027 times 'b' (27 % 26 is 1) followed
        // by the number, so a value from another save is recognisable.
        for (int k = 0; k < kKeys; ++k)
          s->SetString("key" + std::to_string(k), std::string(2000 + k, 'a' + k % 26) + std::to_string(generation));
        s->SetInt("generation", generation);
        s->Save();
        // Sent once, after the first finished save, so the parent never kills a child that has
        // added nothing to the file.
        if (!told) (void)!write(ready[1], "r", 1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The delays differ but repeat from run to run: 0, 3701, 7402 microseconds and so on, with
    // round 6 wrapping from 22206 to 2206.
    usleep(static_cast<useconds_t>((round * 3701) % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it, before the file is opened
    // again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << status;

    auto s = Open();
    ASSERT_TRUE(s) << "round " << round;
    const int generation = s->GetInt("generation", -1);
    // The child finished at least one save beyond the last generation seen, so an equal number
    // would mean a completed save was lost.
    EXPECT_GT(generation, lastSeen) << "round " << round;
    lastSeen = generation;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(s->GetString("key" + std::to_string(k)),
                std::string(2000 + k, 'a' + k % 26) + std::to_string(generation))
          << "round " << round << " key " << k;
  }
}

// A file the store cannot use gives a store that runs in memory, says every
// save failed, and never writes the file, whatever is in its place.
TEST_F(SqliteStoredSettingsTest, UnusableFilesGiveAStoreThatNeverSaves) {
  const std::string garbage = "this is not a database, but it may be someone's data\n";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;  // in the open's error
  } cases[] = {
      {"not a database", [&](const fs::path& p) { std::ofstream(p) << garbage; }, "file is not a database"},
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a folder"},
      // Opening a pipe with nobody writing would wait for ever.
      {"a pipe in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file"},
      {"no folder for it", [](const fs::path&) {}, "unable to open database file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = std::string(c.what) == "no folder for it" ? fs::path(folder.File("no/such/settings.db"))
                                                                     : fs::path(folder.File());
    // The cases share one path, so what the last one left there, be it file, folder or pipe, has
    // to go first.
    fs::remove_all(file);
    c.make(file);
    // Compared again after the saves. For the path without a folder this is "not found", so the
    // check also proves that nothing was created.
    const auto before = fs::status(file).type();
    std::string error;
    EXPECT_FALSE(SqliteStoredSettings::Open(file.string(), error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    auto store = SqliteStoredSettings::OpenOrUnsaved(file.string());
    ASSERT_TRUE(store);
    int failures = 0;
    store->onSaveFailed = [&] { ++failures; };
    store->SetInt("music", 0);
    EXPECT_EQ(store->GetInt("music", 1), 0) << "the run still reads its own values";
    store->Save();
    store->Save();
    EXPECT_EQ(failures, 2) << "every save that could not write says so";
    // The refused change stays pending through both saves and is counted once.
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_EQ(fs::status(file).type(), before);
    if (before == fs::file_type::regular) {
      std::ifstream in(file);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    }
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
  }
}

// A save the folder refuses (the journal cannot be made, the file was
// replaced by a folder) keeps its changes and says so each time; once the
// folder takes writes again, the next save writes them all.
TEST_F(SqliteStoredSettingsTest, FailingSavesSayEachTimeAndRecoverWhenWritesWorkAgain) {
  auto s = Open();
  ASSERT_TRUE(s);
  int failures = 0;
  s->onSaveFailed = [&] { ++failures; };
  s->SetInt("coins", 10);
  s->Save();
  ASSERT_EQ(failures, 0);

  // SQLite keeps its rollback journal under the database name plus "-journal", so a folder of that
  // name stops a write before it begins.
  const fs::path journal = folder.File("settings.db-journal");
  fs::create_directory(journal);  // as a full disk does, and as root too: the journal cannot be written
  s->SetInt("coins", 20);
  s->Save();
  s->Save();
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(s->pendingCount(), 1u);
  fs::remove(journal);
  s->Save();
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(s->pendingCount(), 0u);
  // A second store reads the file itself, as the first would answer from what it holds in memory.
  EXPECT_EQ(Open()->GetInt("coins"), 20);

  // The file moved away and a folder put in its place while the store has it open.
  fs::rename(folder.File(), folder.File("moved.db"));
  // An open file follows its rename, so without a check of the path the write would succeed into
  // "moved.db" and be missing at the next start.
  fs::create_directory(folder.File());
  s->SetInt("coins", 30);
  s->Save();
  EXPECT_EQ(failures, 3) << "nothing may be written to a file no longer at its name";
  EXPECT_EQ(s->pendingCount(), 1u);
}

// Raw access to the file, past the store's cache.
class RawDb {
 public:
  // SQLite creates a missing file on opening, which the schema test uses. The check is EXPECT
  // because ASSERT returns and cannot be used in a constructor.
  explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  // A failed ASSERT leaves only this function; the calling test runs on.
  void Exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  // "kind|storage class|value" of every row whose key starts with `prefix`, by key.
  std::vector<std::string> Rows(const std::string& prefix) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    // Comparing the leading characters keeps case and gives '%' or '_' no special meaning, as LIKE
    // would. The length is in bytes, which equals characters for the ASCII prefixes used here.
    const std::string sql = "SELECT kind, typeof(value), CAST(value AS TEXT) FROM settings WHERE substr(key, 1, " +
                            std::to_string(prefix.size()) + ") = ?1 ORDER BY key";
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 3; ++c) {
        const auto* t = sqlite3_column_text(st, c);
        // SQLite returns a null pointer for an SQL NULL, shown here as the word NULL, so such a
        // row reads "text|null|NULL".
        row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      out.push_back(row);
    }
    // The statement must be finalized before the destructor runs, as sqlite3_close refuses while
    // one is open.
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A row the store cannot read is copied aside, exactly, before its key is written.
TEST_F(SqliteStoredSettingsTest, UnreadableRowsAreCopiedAsideBeforeTheirKeyIsWritten) {
  struct Case {
    const char* what;
    const char* sql;       // turns the stored "k" row into one the store cannot read
    const char* original;  // kind|storage class|value of that row
  } cases[] = {
      {"text stored as a blob", "UPDATE settings SET value = CAST(value AS BLOB) WHERE key = 'k'", "text|blob|{\"money\":9}"},
      {"a kind in capitals", "UPDATE settings SET kind = 'TEXT' WHERE key = 'k'", "TEXT|text|{\"money\":9}"},
      {"an integer past 32 bits", "UPDATE settings SET kind = 'int', value = 5000000000 WHERE key = 'k'",
       "int|integer|5000000000"},
      {"no value", "UPDATE settings SET value = NULL WHERE key = 'k'", "text|null|NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.File());
    {
      auto s = Open();
      s->SetString("k", R"({"money":9})");
      s->SetString("other", "left alone");
      s->Save();
    }
    // The temporary closes its connection at the end of the statement, before the store opens the
    // file.
    RawDb(folder.File()).Exec(c.sql);
    // A second unreadable row that no one writes to, to show that only a written key gets a copy.
    RawDb(folder.File()).Exec("UPDATE settings SET kind = 'TEXT' WHERE key = 'other'");
    auto s = Open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->HasKey("k")) << "reads as absent";
    s->SetString("k", "fresh");
    s->Save();
    s->SetString("k", "fresher");
    s->Save();  // the second write copies nothing more
    // The copy's key also starts with "k" and sorts after the bare "k", so row 0 is the live value
    // and row 1 the copy.
    const auto rows = RawDb(folder.File()).Rows("k");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "text|text|fresher");
    EXPECT_EQ(rows[1], c.original) << "the copy keeps the kind, the storage class and the bytes";
    EXPECT_EQ(RawDb(folder.File()).Rows("other"), std::vector<std::string>{"TEXT|text|left alone"})
        << "a key the game does not write is never touched";
  }
}

// Files the store cannot use are refused with SQLite's own reason and never written.
TEST_F(SqliteStoredSettingsTest, UnusableSchemasAreRefusedWithTheRealReason) {
  // The first table has the right columns but no unique key for the upsert to match. Both must be
  // refused on opening, not at the first save.
  struct Case {
    const char* what;
    const char* schema;
    const char* reason;
  } cases[] = {
      {"no unique key", "CREATE TABLE settings (key TEXT, kind TEXT, value)", "ON CONFLICT clause does not match"},
      {"other columns", "CREATE TABLE settings (name TEXT, data BLOB)", "no such column: key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.File());
    RawDb(folder.File()).Exec(c.schema);
    std::string error;
    EXPECT_FALSE(SqliteStoredSettings::Open(folder.File(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // "not an error" is SQLite's text for success; finding it would mean the message was not that
    // of the failed call.
    EXPECT_EQ(error.find("not an error"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ws
