/*
 * Carries a statement from prepare through bind, step and reset to finalize, with a null handle as
 * the empty state, which finalize ignores.
 */
#include "platform/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace ws {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

SqliteStatement SqliteStatement::Prepare(sqlite3* db, std::string_view sql, std::string& error) {
  SqliteStatement out;
  // The length goes with the text, so `sql` needs no ending zero. Text with no statement in it
  // gives SQLITE_OK and a null handle: an empty owner with `error` unchanged.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &out.stmt_, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "no database";
    sqlite3_finalize(out.stmt_);
    out.stmt_ = nullptr;
  }
  return out;
}

bool SqliteStatement::BindInt(int index, int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindDouble(int index, double value) {
  return sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindText(int index, std::string_view value) {
  // A null data pointer would bind NULL; an empty text must stay a text.
  return sqlite3_bind_text64(stmt_, index, value.data() ? value.data() : "", value.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the old bindings; clearing sets them to NULL, so a parameter left unbound
  // cannot carry the last run's value.
  sqlite3_clear_bindings(stmt_);
}

}  // namespace ws
