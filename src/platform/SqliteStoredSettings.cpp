/*
 * Serves typed settings from a map in memory and writes the changed ones to a SQLite table.
 * Opening checks the path, creates the table, loads the rows and prepares the three write
 * statements, in that order. Setters and DeleteKey then change only values_ and note the key in
 * dirty_. Save passes those keys through WriteDirty inside one transaction and updates its own
 * records only after the commit. Rows that do not fit their kind stay out of values_ and are
 * listed in unreadable_, which tells WriteDirty what to copy first.
 */
#include "platform/SqliteStoredSettings.h"

#include <sqlite3.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "platform/BrowserStorage.h"

namespace ws {
namespace {
// Kind names as stored in the table's kind column.
constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindText = "text";

// The view points into SQLite's memory and ends with the next step, so callers copy what they
// keep. The text is asked for before its size, because that call may convert the value. NULL gives
// an empty view.
std::string_view ColumnText(sqlite3_stmt* s, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  int n = sqlite3_column_bytes(s, column);
  return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}
}  // namespace

std::unique_ptr<SqliteStoredSettings> SqliteStoredSettings::Open(const std::string& path, std::string& error) {
  // A folder, a pipe or a device in the file's place is someone's, and a pipe would hang the open.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file passes, since SQLite creates it; so does a status that could not be read, which
  // leaves the open itself to report the reason.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = std::filesystem::is_directory(status) ? "is a folder" : "is not a regular file";
    return nullptr;
  }
  std::unique_ptr<SqliteStoredSettings> out(new SqliteStoredSettings());
  out->path_ = path;
  out->db_ = SqliteDatabase::Open(path, error);
  if (!out->db_) {
    error = "cannot open it: " + error;
    return nullptr;
  }
  // FULL: a committed save survives a power cut too, not only a kill.
  if (!out->db_.Execute("PRAGMA busy_timeout = 2000; PRAGMA synchronous = FULL;") ||
      !out->db_.Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, "
                        "kind TEXT NOT NULL, value)")) {
    error = "cannot use it: " + out->db_.LastError();
    return nullptr;
  }
  if (!out->ReadAll(error)) {
    error = "cannot read it: " + error;
    return nullptr;
  }
  out->upsert_ = SqliteStatement::Prepare(
      out->db_.get(),
      "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
      error);
  // Each statement is prepared only if the one before it was, so `error` keeps the first failure
  // and the test of copy_ below covers all three.
  if (out->upsert_) out->erase_ = SqliteStatement::Prepare(out->db_.get(), "DELETE FROM settings WHERE key = ?1", error);
  // A plain INSERT without the upsert's conflict clause: if the new key is already in the table,
  // the copy fails instead of overwriting that row.
  if (out->erase_)
    out->copy_ = SqliteStatement::Prepare(
        out->db_.get(), "INSERT INTO settings (key, kind, value) SELECT ?1, kind, value FROM settings WHERE key = ?2",
        error);
  if (!out->copy_) {
    error = "cannot prepare writes on it: " + error;
    return nullptr;
  }
  return out;
}

std::unique_ptr<SqliteStoredSettings> SqliteStoredSettings::Open(const std::string& path) {
  std::string error;
  auto out = Open(path, error);
  if (!out) log::error("stored settings: {} {}", path, error);
  return out;
}

std::unique_ptr<SqliteStoredSettings> SqliteStoredSettings::OpenOrUnsaved(const std::string& path) {
  std::string error;
  if (auto db = Open(path, error)) return db;
  // The file is left as it is: it may be the player's, damaged or from elsewhere.
  log::error("stored settings: {} {}; the file is left untouched and this run's progress is kept in memory only",
             path, error);
  // db_ stays empty here, and that is what Save() and hasFile() test; the getters and setters work
  // on the map as usual.
  std::unique_ptr<SqliteStoredSettings> unsaved(new SqliteStoredSettings());
  unsaved->path_ = path;
  return unsaved;
}

bool SqliteStoredSettings::ReadAll(std::string& error) {
  SqliteStatement select = SqliteStatement::Prepare(db_.get(), "SELECT key, kind, value FROM settings", error);
  if (!select) return false;
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key(ColumnText(s, 0));
    std::string_view kind = ColumnText(s, 1);
    // The type is read before any call that could convert the value, as it is undefined after a
    // conversion.
    const int type = sqlite3_column_type(s, 2);
    // The range is tested before the cast: 2147483648 is one past INT32_MAX, so its row counts as
    // unreadable instead of being cut to another number.
    if (kind == kKindInt && type == SQLITE_INTEGER && sqlite3_column_int64(s, 2) >= INT32_MIN &&
        sqlite3_column_int64(s, 2) <= INT32_MAX) {
      values_[key] = static_cast<int32_t>(sqlite3_column_int64(s, 2));
    } else if (kind == kKindFloat && type == SQLITE_FLOAT) {
      // The value column has no declared type, so SQLite keeps 1.0 as a REAL and does not turn it
      // into an integer, which would fail the test above.
      values_[key] = static_cast<float>(sqlite3_column_double(s, 2));
    } else if (kind == kKindText && type == SQLITE_TEXT) {
      values_[key] = std::string(ColumnText(s, 2));
    } else {
      unreadable_.insert(std::move(key));
    }
  }
  // The loop also ends on an error. Opening then fails as a whole, so a half-read table is not
  // taken for the full settings.
  if (rc != SQLITE_DONE) {
    error = db_.LastError();
    return false;
  }
  // Such rows read as absent; before the game writes the same key, the row is copied aside.
  if (!unreadable_.empty())
    log::warn("stored settings: {} row(s) of another kind or storage class cannot be read ({}) in {}; "
              "each is copied to <key>_damaged_<seconds> before its key is written",
              unreadable_.size(), fmt::join(unreadable_, ", "), path_);
  return true;
}

bool SqliteStoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqliteStoredSettings::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A key known only from unreadable_ counts as absent, so deleting it leaves its row in the file.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

// A value of another type gives the default and is not converted: after SetFloat(key, 2.5f),
// GetInt(key, 7) returns 7.
int32_t SqliteStoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float SqliteStoredSettings::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string SqliteStoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void SqliteStoredSettings::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void SqliteStoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void SqliteStoredSettings::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void SqliteStoredSettings::Put(std::string_view key, StoredValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // An equal value leaves the key clean, so setting it again costs no transaction. The type
    // counts too: int 1 over float 1 is a change.
    if (it->second == value) return;
    it->second = std::move(value);
  }
  dirty_.emplace(key);
}

void SqliteStoredSettings::Save() {
  if (dirty_.empty()) return;
  if (!db_) {
    // Said when the file was refused; never opened later, since the run did not start from it.
    onSaveFailed();
    return;
  }
  std::string error;
  std::vector<std::pair<std::string, std::string>> keptAside;
  // IMMEDIATE takes the write lock now, waiting up to the 2000 ms busy timeout, so another writer
  // is met here and not halfway through the rows.
  bool ok = db_.Execute("BEGIN IMMEDIATE");
  if (!ok) error = db_.LastError();
  ok = ok && WriteDirty(keptAside, error);
  if (ok && !db_.Execute("COMMIT")) {
    ok = false;
    error = db_.LastError();
  }
  if (!ok) {
    // One line while saves keep failing (a full disk fails every save), not one a save.
    if (!saveFailing_)
      log::error("stored settings: saving to {} failed, changes kept for the next try: {}", path_, error);
    saveFailing_ = true;
    // The message was copied before this call could replace it. dirty_ and unreadable_ are still
    // as they were, so the next Save() repeats the whole work, copies included.
    db_.Execute("ROLLBACK");
    onSaveFailed();
    return;
  }
  if (saveFailing_) log::info("stored settings: saving to {} works again", path_);
  saveFailing_ = false;
  for (auto& [key, aside] : keptAside) {
    log::warn("stored settings: the unreadable row \"{}\" was kept as \"{}\" before being replaced", key, aside);
    // The old row is now replaced or deleted. Were the key still listed, its next write would copy
    // a good row aside.
    unreadable_.erase(key);
    unreadable_.insert(std::move(aside));  // an exact copy, so just as unreadable
  }
  dirty_.clear();
  // A kept piece's picture is written before the save that names it, so it goes too.
  BrowserStorage::Persist();
}

std::string SqliteStoredSettings::AsideKey(const std::string& key) const {
  const std::string base = fmt::format("{}_damaged_{}", key, static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  // For key "a" at second 1000 the names tried are "a_damaged_1000", then "a_damaged_1000_2",
  // "a_damaged_1000_3" and so on, until neither set of known rows has it.
  for (int n = 2; values_.count(aside) || unreadable_.count(aside); ++n) aside = fmt::format("{}_{}", base, n);
  return aside;
}

// Writes every dirty key and stops at the first failure with the reason in `error`. It needs
// Save()'s open transaction, whose rollback undoes the rows already written.
bool SqliteStoredSettings::WriteDirty(std::vector<std::pair<std::string, std::string>>& keptAside,
                                      std::string& error) {
  for (const std::string& key : dirty_) {
    if (unreadable_.count(key)) {
      std::string aside = AsideKey(key);
      copy_.Reset();
      const int rc = copy_.BindText(1, aside) && copy_.BindText(2, key) ? copy_.Step() : SQLITE_ERROR;
      // Taken before Reset() makes further calls on the connection.
      if (rc != SQLITE_DONE) error = db_.LastError();
      copy_.Reset();
      if (rc != SQLITE_DONE) return false;
      keptAside.emplace_back(key, std::move(aside));
    }
    auto it = values_.find(key);
    // A dirty key with no value was deleted. Its row may not exist, if it was set and deleted
    // between two saves; the DELETE then matches nothing and still ends in SQLITE_DONE.
    SqliteStatement& s = it == values_.end() ? erase_ : upsert_;
    s.Reset();
    bool bound = s.BindText(1, key);
    if (it != values_.end()) {
      // The type held picks the kind, so ReadAll finds the matching pair: int32_t 5 is stored as
      // "int" and 5. The last branch takes the value for a string, and std::get would throw on
      // another type.
      if (const auto* i = std::get_if<int32_t>(&it->second))
        bound = bound && s.BindText(2, kKindInt) && s.BindInt(3, *i);
      else if (const auto* f = std::get_if<float>(&it->second))
        bound = bound && s.BindText(2, kKindFloat) && s.BindDouble(3, *f);
      else
        bound = bound && s.BindText(2, kKindText) && s.BindText(3, std::get<std::string>(it->second));
    }
    int rc = bound ? s.Step() : SQLITE_ERROR;
    if (rc != SQLITE_DONE) error = db_.LastError();
    s.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace ws
