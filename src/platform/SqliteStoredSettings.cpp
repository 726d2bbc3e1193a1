#include "platform/SqliteStoredSettings.h"

#include <sqlite3.h>

#include <limits>

#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"

namespace ws {
namespace {
// Kind names as stored in the table's kind column.
constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";
constexpr std::string_view kKindText = "text";

std::string_view ColumnText(sqlite3_stmt* s, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  int n = sqlite3_column_bytes(s, column);
  return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}
}  // namespace

std::unique_ptr<SqliteStoredSettings> SqliteStoredSettings::Open(const std::string& path) {
  std::unique_ptr<SqliteStoredSettings> out(new SqliteStoredSettings());
  out->path_ = path;
  std::string error;
  out->db_ = SqliteDatabase::Open(path, error);
  if (!out->db_) {
    log::error("stored settings: cannot open {}: {}", path, error);
    return nullptr;
  }
  // FULL: a committed save survives a power cut too, not only a kill.
  if (!out->db_.Execute("PRAGMA busy_timeout = 2000; PRAGMA synchronous = FULL;") ||
      !out->db_.Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, "
                        "kind TEXT NOT NULL, value)")) {
    log::error("stored settings: cannot use {}: {}", path, out->db_.LastError());
    return nullptr;
  }
  if (!out->ReadAll(error)) {
    log::error("stored settings: cannot read {}: {}", path, error);
    return nullptr;
  }
  out->upsert_ = SqliteStatement::Prepare(
      out->db_.get(), "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  out->erase_ = SqliteStatement::Prepare(out->db_.get(), "DELETE FROM settings WHERE key = ?1");
  if (!out->upsert_ || !out->erase_) {
    log::error("stored settings: cannot prepare writes on {}: {}", path, out->db_.LastError());
    return nullptr;
  }
  return out;
}

std::unique_ptr<StoredSettings> SqliteStoredSettings::OpenOrMemory(const std::string& path) {
  if (auto db = Open(path)) return db;
  log::warn("stored settings: falling back to memory; progress of this run will not be kept");
  return std::make_unique<MemoryStoredSettings>();
}

bool SqliteStoredSettings::ReadAll(std::string& error) {
  SqliteStatement select = SqliteStatement::Prepare(db_.get(), "SELECT key, kind, value FROM settings");
  if (!select) {
    error = db_.LastError();
    return false;
  }
  int rc;
  int skipped = 0;
  while ((rc = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key(ColumnText(s, 0));
    std::string_view kind = ColumnText(s, 1);
    if (kind == kKindInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
      int64_t v = sqlite3_column_int64(s, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        ++skipped;
        continue;
      }
      values_[key] = static_cast<int32_t>(v);
    } else if (kind == kKindFloat && sqlite3_column_type(s, 2) == SQLITE_FLOAT) {
      values_[key] = static_cast<float>(sqlite3_column_double(s, 2));
    } else if (kind == kKindText && sqlite3_column_type(s, 2) == SQLITE_TEXT) {
      values_[key] = std::string(ColumnText(s, 2));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) {
    error = db_.LastError();
    return false;
  }
  // Such rows stay in the file untouched unless the game writes the same key.
  if (skipped > 0) log::warn("stored settings: ignored {} row(s) of unknown kind in {}", skipped, path_);
  return true;
}

bool SqliteStoredSettings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqliteStoredSettings::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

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
    if (it->second == value) return;
    it->second = std::move(value);
  }
  dirty_.emplace(key);
}

void SqliteStoredSettings::Save() {
  if (dirty_.empty()) return;
  if (!db_.Execute("BEGIN IMMEDIATE")) {
    log::error("stored settings: cannot start saving to {}: {}", path_, db_.LastError());
    return;
  }
  if (!WriteDirty() || !db_.Execute("COMMIT")) {
    log::error("stored settings: saving to {} failed, kept for the next try: {}", path_, db_.LastError());
    db_.Execute("ROLLBACK");
    return;
  }
  dirty_.clear();
}

bool SqliteStoredSettings::WriteDirty() {
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    SqliteStatement& s = it == values_.end() ? erase_ : upsert_;
    s.Reset();
    bool bound = s.BindText(1, key);
    if (it != values_.end()) {
      if (const auto* i = std::get_if<int32_t>(&it->second))
        bound = bound && s.BindText(2, kKindInt) && s.BindInt(3, *i);
      else if (const auto* f = std::get_if<float>(&it->second))
        bound = bound && s.BindText(2, kKindFloat) && s.BindDouble(3, *f);
      else
        bound = bound && s.BindText(2, kKindText) && s.BindText(3, std::get<std::string>(it->second));
    }
    int rc = bound ? s.Step() : SQLITE_ERROR;
    s.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace ws
