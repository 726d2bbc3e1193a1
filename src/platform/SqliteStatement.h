#pragma once
// Move-only owner of one prepared SQLite statement; reusable through Reset().
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ws {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Prepares `sql` on `db`; an empty owner on failure, with SQLite's message
  // (taken at once, before another call on `db` replaces it) in `error`.
  static SqliteStatement Prepare(sqlite3* db, std::string_view sql, std::string& error);

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

  // Parameters are 1-based. The text is copied by SQLite.
  bool BindInt(int index, int64_t value);
  bool BindDouble(int index, double value);
  bool BindText(int index, std::string_view value);
  // One step: the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
  int Step();
  // Ready to bind and run again.
  void Reset();

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace ws
