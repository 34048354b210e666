#pragma once

#include "server/store/sql_database.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

class PgDatabase;

// A statement of the PostgreSQL database: prepared on the server once per connection, its
// parameters sent as text (blobs as binary) and its rows read as text.
class PgStatement final : public Statement {
 public:
  PgStatement(PgDatabase& db, std::string name, std::string sql);
  ~PgStatement() override;
  PgStatement(const PgStatement&) = delete;
  PgStatement& operator=(const PgStatement&) = delete;

  Statement& bind(int index, std::string_view text) override;
  Statement& bind(int index, std::int64_t value) override;
  Statement& bindBlob(int index, std::string_view bytes) override;
  Statement& bindNull(int index) override;

  Status run() override;
  Status forEachRow(const std::function<void(const Statement&)>& row) override;
  void reset();

  std::int64_t integer(int column) const override;
  std::string text(int column) const override;
  std::string blob(int column) const override;
  bool isNull(int column) const override;

 private:
  struct Param {
    std::optional<std::string> value;
    bool binary = false;
  };
  Param& param(int index);
  Status ensurePrepared();

  PgDatabase& db_;
  std::string name_;
  std::string sql_;
  std::uint64_t preparedOn_ = 0;  // the connection it was prepared on; 0 for none
  std::vector<Param> params_;
  std::optional<std::string> failure_;
  PGresult* result_ = nullptr;
  int row_ = 0;
};

// One blocking connection to a PostgreSQL database, for the writer's thread and for loading at
// start. A connection that broke is opened again at the next transaction.
class PgDatabase final : public SqlDatabase {
 public:
  static Result<std::unique_ptr<PgDatabase>> open(const std::string& connection);
  ~PgDatabase() override;
  PgDatabase(const PgDatabase&) = delete;
  PgDatabase& operator=(const PgDatabase&) = delete;

  Status exec(std::string_view sql) override;
  Statement& prepare(const std::string& sql) override;
  Status beginWrite() override;
  int writeAttempts() const override { return 40; }

  PGconn* connection() const { return conn_; }
  std::uint64_t connectionNumber() const { return connectionNumber_; }
  std::string lastError() const;

 private:
  explicit PgDatabase(std::string connection) : connection_(std::move(connection)) {}
  Status connect();

  std::string connection_;
  PGconn* conn_ = nullptr;
  std::uint64_t connectionNumber_ = 0;
  std::unordered_map<std::string, std::unique_ptr<PgStatement>> cache_;
};

// `sql` with its ?N parameters written $N, as PostgreSQL reads them; quoted text is left as it is.
std::string toPgParameters(std::string_view sql);

}  // namespace qv::server
