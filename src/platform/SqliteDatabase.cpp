/*
 * Holds one connection from open to close, with a null handle as the empty state that moves,
 * closing and failed opens leave behind.
 */
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace ws {

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

SqliteDatabase SqliteDatabase::Open(const std::string& path, std::string& error) {
  SqliteDatabase out;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and must be closed;
    // without one, the result code's general text serves.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return out;
  }
  out.db_ = db;
  return out;
}

bool SqliteDatabase::Execute(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

void SqliteDatabase::Close() {
  // close_v2 puts off the real close until the last prepared statement is finalized.
  if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

}  // namespace ws
