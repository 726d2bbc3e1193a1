#pragma once
// Move-only owner of one open SQLite connection.
#include <string>

struct sqlite3;

namespace ws {

class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens (creating if needed) the database file at `path`; an empty owner on
  // failure, with the reason in `error`.
  static SqliteDatabase Open(const std::string& path, std::string& error);

  explicit operator bool() const { return db_ != nullptr; }
  sqlite3* get() const { return db_; }
  // Runs statements that return no rows; false on failure (reason in LastError()).
  bool Execute(const char* sql);
  // The connection's last error message.
  std::string LastError() const;
  // Closes the connection; the owner is empty afterwards.
  void Close();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace ws
