/*
 * Runs SQL over one blocking libpq connection. PgDatabase::prepare() hands out statements cached
 * by their text; the caller binds parameters and runs them, and the statement is prepared on the
 * server at its first run on each connection. connectionNumber_ ties the two classes together:
 * connect() raises it, and a statement that remembers another number prepares itself again.
 * Reconnecting happens in beginWrite(), so a transaction is not carried on over a new connection.
 */
#include "server/pg/pg_database.h"

#include <charconv>
#include <cstdlib>

namespace qv::server {

std::string toPgParameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      // A doubled quote closes and at once reopens the quoting, so in 'it''s ?' the question mark
      // still counts as quoted.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '?') {
      c = '$';
    }
    out.push_back(c);
  }
  return out;
}

PgStatement::PgStatement(PgDatabase& db, std::string name, std::string sql)
    : db_(db), name_(std::move(name)), sql_(toPgParameters(sql)) {}

PgStatement::~PgStatement() { PQclear(result_); }

// Indexes start at 1, and lower ones are taken as 1. Binding 3 first makes three parameters, with
// 1 and 2 null until they are bound.
PgStatement::Param& PgStatement::param(int index) {
  if (index < 1) index = 1;
  if (params_.size() < static_cast<std::size_t>(index)) params_.resize(index);
  return params_[index - 1];
}

Statement& PgStatement::bind(int index, std::string_view text) {
  param(index) = {std::string(text), false};
  return *this;
}

Statement& PgStatement::bind(int index, std::int64_t value) {
  param(index) = {std::to_string(value), false};
  return *this;
}

Statement& PgStatement::bindBlob(int index, std::string_view bytes) {
  // Sent as binary with its length, because a text parameter would end at the first NUL byte.
  param(index) = {std::string(bytes), true};
  return *this;
}

Statement& PgStatement::bindNull(int index) {
  param(index) = {std::nullopt, false};
  return *this;
}

Status PgStatement::ensurePrepared() {
  // Prepared statements belong to a session, so after a reconnect the numbers differ and the
  // statement is prepared again under the same name.
  if (preparedOn_ == db_.connectionNumber() && preparedOn_ != 0) return {};
  PGconn* conn = db_.connection();
  if (!conn) return failure("no connection to the database");
  PGresult* r = PQprepare(conn, name_.c_str(), sql_.c_str(), 0, nullptr);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // The message belongs to the result, so it is copied before PQclear.
  const std::string why = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) return failure("prepare: " + why);
  preparedOn_ = db_.connectionNumber();
  return {};
}

Status PgStatement::run() {
  return forEachRow([](const Statement&) {});
}

// Sends the bound parameters, then moves row_ over the result and passes this same object to
// `row`, whose integer(), text() and others read the current row. The callback must not run or
// prepare this same SQL, as that would clear the result being walked. Afterwards, on success or
// failure, reset() drops rows and parameters, so each run needs its values bound anew.
Status PgStatement::forEachRow(const std::function<void(const Statement&)>& row) {
  Status status = failure_ ? Status(failure(*failure_)) : ensurePrepared();
  if (status) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const auto& p : params_) {
      // A null pointer stands for SQL NULL. libpq ignores the length of text values and reads to
      // the NUL that std::string keeps at its end.
      values.push_back(p.value ? p.value->data() : nullptr);
      lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
      formats.push_back(p.binary ? 1 : 0);
    }
    PQclear(result_);
    result_ = PQexecPrepared(db_.connection(), name_.c_str(), static_cast<int>(values.size()),
                             values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType got = PQresultStatus(result_);
    if (got == PGRES_TUPLES_OK) {
      for (row_ = 0; row_ < PQntuples(result_); ++row_) row(*this);
    } else if (got != PGRES_COMMAND_OK) {
      status = failure(std::string("statement: ") + PQresultErrorMessage(result_));
    }
  }
  reset();
  return status;
}

void PgStatement::reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = 0;
  params_.clear();
  failure_.reset();
}

std::int64_t PgStatement::integer(int column) const {
  const char* v = PQgetvalue(result_, row_, column);
  // A null column, or text that does not start with a number, gives 0; isNull() tells a null from
  // a real 0.
  std::int64_t n = 0;
  std::from_chars(v, v + PQgetlength(result_, row_, column), n);
  return n;
}

std::string PgStatement::text(int column) const {
  return std::string(PQgetvalue(result_, row_, column),
                     static_cast<std::size_t>(PQgetlength(result_, row_, column)));
}

std::string PgStatement::blob(int column) const {
  std::size_t n = 0;
  // Rows come as text, so the bytes arrive escaped: `\x00ff` turns into two bytes. libpq allocates
  // the buffer, and PQfreemem must release it.
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)),
                      &n);
  if (!bytes) return {};
  std::string out(reinterpret_cast<const char*>(bytes), n);
  PQfreemem(bytes);
  return out;
}

bool PgStatement::isNull(int column) const { return PQgetisnull(result_, row_, column) != 0; }

Result<std::unique_ptr<PgDatabase>> PgDatabase::open(const std::string& connection) {
  // The constructor is private, which std::make_unique could not call.
  std::unique_ptr<PgDatabase> db(new PgDatabase(connection));
  if (Status s = db->connect(); !s) return s.failed();
  return db;
}

PgDatabase::~PgDatabase() {
  cache_.clear();
  PQfinish(conn_);
}

Status PgDatabase::connect() {
  PQfinish(conn_);
  conn_ = PQconnectdb(connection_.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string why = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    return failure("cannot reach the database: " + why);
  }
  // Raised only for a connection that was made; from here on the cached statements count as
  // unprepared.
  ++connectionNumber_;
  // Everything the server stores is UTF-8; notices ("already exists, skipping") are no news.
  if (Status s = exec("SET client_encoding = 'UTF8'"); !s) return s;
  return exec("SET client_min_messages = warning");
}

std::string PgDatabase::lastError() const {
  return conn_ ? PQerrorMessage(conn_) : "no connection to the database";
}

Status PgDatabase::exec(std::string_view sql) {
  if (!conn_) return failure("no connection to the database");
  // PQexec needs a NUL at the end, which a string_view does not promise.
  const std::string text(sql);
  PGresult* r = PQexec(conn_, text.c_str());
  const ExecStatusType got = PQresultStatus(r);
  const bool ok = got == PGRES_COMMAND_OK || got == PGRES_TUPLES_OK;
  const std::string why = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  // Without a result, as when memory runs out, there is no result message, so the connection's own
  // is used.
  if (!ok) return failure(why.empty() ? lastError() : why);
  return {};
}

Statement& PgDatabase::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    // Entries stay until the database is destroyed, so the size gives a new name each time: q1, q2
    // and so on. The statements sit behind pointers, so references handed out survive the map's
    // growth.
    const std::string name = "q" + std::to_string(cache_.size() + 1);
    it = cache_.emplace(sql, std::make_unique<PgStatement>(*this, name, sql)).first;
  } else {
    it->second->reset();
  }
  return *it->second;
}

Status PgDatabase::beginWrite() {
  // libpq knows of a break only after a call has met it. If this BEGIN is the call that does, it
  // fails, and the next beginWrite() connects again.
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    if (Status s = connect(); !s) return s;
  }
  return exec("BEGIN");
}

}  // namespace qv::server
