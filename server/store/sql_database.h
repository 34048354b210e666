#pragma once

#include "server/core/result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv::server {

// A prepared statement of either database the server can keep its data in. Parameters are
// written ?1, ?2, ... in the text. The first failure (in preparing or binding) is kept and
// reported by run() or forEachRow(), so a statement can be bound in one chain and checked once:
//
//   Status s = db.prepare("INSERT INTO t (a, b) VALUES (?1, ?2)").bind(1, a).bind(2, b).run();
class Statement {
 public:
  virtual ~Statement() = default;

  virtual Statement& bind(int index, std::string_view text) = 0;
  virtual Statement& bind(int index, std::int64_t value) = 0;
  virtual Statement& bindBlob(int index, std::string_view bytes) = 0;
  virtual Statement& bindNull(int index) = 0;

  // Runs to completion, discarding rows, and resets.
  virtual Status run() = 0;
  // Runs to completion, calling `row` with each row (read it with integer(), text() and blob()),
  // and resets.
  virtual Status forEachRow(const std::function<void(const Statement&)>& row) = 0;

  virtual std::int64_t integer(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual std::string blob(int column) const = 0;
  virtual bool isNull(int column) const = 0;
};

// One connection to the server's database. Statements are written in the SQL both databases
// speak (INSERT ... ON CONFLICT, plain SELECT/DELETE); the tables themselves are made by each
// database's own schema code.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;

  virtual Status exec(std::string_view sql) = 0;
  // A prepared statement kept for reuse, reset and ready for binding. When the text cannot be
  // prepared, the statement returned reports why from run() and forEachRow().
  virtual Statement& prepare(const std::string& sql) = 0;
  // Opens the transaction a batch of writes runs in.
  virtual Status beginWrite() = 0;
  // How often a batch that failed is tried again before the server gives up on the database: a
  // local file fails for good at once, a database server may be back after a restart.
  virtual int writeAttempts() const { return 3; }
};

}  // namespace qv::server
