#pragma once

#include "server/core/result.h"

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

// A prepared statement. The first failure (in preparing or binding) is kept and reported by
// run() or forEachRow(), so a statement can be bound in one chain and checked once:
//
//   Status s = db.prepare("INSERT INTO t (a, b) VALUES (?1, ?2)").bind(1, a).bind(2, b).run();
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t value);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);

  // Runs to completion, discarding rows, and resets.
  Status run();
  // Runs to completion, calling `row` with each row (read it with integer() and text()), and
  // resets.
  Status forEachRow(const std::function<void(const Statement&)>& row);
  void reset();

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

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
class Sqlite {
 public:
  static Result<std::unique_ptr<Sqlite>> open(const std::filesystem::path& file);
  ~Sqlite();
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  Status exec(std::string_view sql);
  // A prepared statement kept for reuse, reset and ready for binding. When the text cannot be
  // prepared, the statement returned reports why from run() and forEachRow().
  Statement& prepare(const std::string& sql);

 private:
  explicit Sqlite(sqlite3* db) : db_(db) {}

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

}  // namespace qv::server
