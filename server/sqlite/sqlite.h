#pragma once

#include "server/store/sql_database.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv::server {

// A statement of the SQLite database.
class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  Statement& bind(int index, std::string_view text) override;
  Statement& bind(int index, std::int64_t value) override;
  Statement& bindBlob(int index, std::string_view bytes) override;
  Statement& bindNull(int index) override;

  Status run() override;
  Status forEachRow(const std::function<void(const Statement&)>& row) override;
  void reset();

  std::int64_t integer(int column) const override;
  std::string text(int column) const override;
  std::string blob(int column) const override { return text(column); }
  bool isNull(int column) const override;

 private:
  // One step: true while a row is available, false when done.
  Result<bool> step();
  void noteFailure(int rc, std::string_view what);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::optional<std::string> failure_;
};

// One connection to the data folder's database, in WAL mode with full synchronisation so a
// committed transaction survives a crash of the process or of the machine.
class Sqlite final : public SqlDatabase {
 public:
  static Result<std::unique_ptr<Sqlite>> open(const std::filesystem::path& file);
  ~Sqlite() override;
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  Status exec(std::string_view sql) override;
  Statement& prepare(const std::string& sql) override;
  // BEGIN IMMEDIATE: the write lock is taken at once, so a batch never fails half-way for it.
  Status beginWrite() override { return exec("BEGIN IMMEDIATE"); }

 private:
  explicit Sqlite(sqlite3* db) : db_(db) {}

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> cache_;
};

}  // namespace qv::server
