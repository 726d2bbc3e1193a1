#pragma once
// Stored settings kept in one SQLite database file in the data folder
// (table settings: key, kind, value). Every value is cached in memory; Set()
// only marks the key changed, and Save() writes all changes in a single
// transaction, so a kill at any moment leaves either the old or the new
// settings on disk, never a mix.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/StoredSettings.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

namespace ws {

class SqliteStoredSettings final : public StoredSettings {
 public:
  // The file name inside the data folder.
  static constexpr const char* kFileName = "settings.db";

  // Opens or creates the database at `path` and reads every value; nullptr
  // (with one log line) when the file cannot be used.
  static std::unique_ptr<SqliteStoredSettings> Open(const std::string& path);
  // The same without the log line: the reason is in `error`.
  static std::unique_ptr<SqliteStoredSettings> Open(const std::string& path, std::string& error);
  // Open(), or when that fails (one log line) a store without a file: it
  // keeps the run's values in memory and every Save() fails, so the game
  // still runs, knows its progress is not kept, and never writes the file.
  static std::unique_ptr<SqliteStoredSettings> OpenOrUnsaved(const std::string& path);

  // Unsaved changes are dropped on destruction, as after a kill.
  ~SqliteStoredSettings() override = default;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  // One transaction with every change; on failure the changes stay pending
  // and the next Save() tries again. A row that could not be read is copied
  // to "<key>_damaged_<seconds>" in the same transaction before its key is
  // written, so nothing stored is lost unseen.
  void Save() override;

  // Every value as the game reads it, by key.
  const std::map<std::string, StoredValue, std::less<>>& values() const { return values_; }
  // False for the store OpenOrUnsaved() gives when the file cannot be used.
  bool hasFile() const { return static_cast<bool>(db_); }
  // Keys changed since the last successful Save().
  size_t pendingCount() const { return dirty_.size(); }
  // Raised after every Save() that could not write its changes.
  Callback<> onSaveFailed;

 private:
  SqliteStoredSettings() = default;
  bool ReadAll(std::string& error);
  void Put(std::string_view key, StoredValue value);
  bool WriteDirty(std::vector<std::pair<std::string, std::string>>& keptAside, std::string& error);
  // A free key for the copy of `key`'s unreadable row.
  std::string AsideKey(const std::string& key) const;

  std::string path_;
  SqliteDatabase db_;
  SqliteStatement upsert_;
  SqliteStatement erase_;
  SqliteStatement copy_;
  std::map<std::string, StoredValue, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // changed or deleted keys
  std::set<std::string, std::less<>> unreadable_;  // rows in the file of another kind or storage class
  bool saveFailing_ = false;
};

}  // namespace ws
