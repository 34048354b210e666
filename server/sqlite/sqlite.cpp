/*
 * Runs SQL on one SQLite connection through statements cached by their text. A caller gets one
 * from prepare, binds its values, and run or forEachRow steps it to the end and resets it for the
 * next use. A failure to prepare or bind is kept in the statement and returned by the next step,
 * so binds can be chained unchecked. The connection is opened without SQLite's own mutex, so
 * threads must not use it at the same time.
 */
#include "server/sqlite/sqlite.h"

namespace qv::server {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    noteFailure(rc, "prepare");
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::noteFailure(int rc, std::string_view what) {
  // The first failure is kept, so a later one cannot hide the cause.
  if (failure_) return;
  failure_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
}

Statement& SqliteStatement::bind(int index, std::string_view text) {
  // Without a prepared statement there is nothing to bind to; step reports the failure kept from
  // the constructor.
  if (!stmt_) return *this;
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive this call.
  const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) noteFailure(rc, "bind");
  return *this;
}

Statement& SqliteStatement::bind(int index, std::int64_t value) {
  if (!stmt_) return *this;
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) noteFailure(rc, "bind");
  return *this;
}

Statement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
  if (!stmt_) return *this;
  const int rc = sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) noteFailure(rc, "bind");
  return *this;
}

Statement& SqliteStatement::bindNull(int index) {
  if (!stmt_) return *this;
  const int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) noteFailure(rc, "bind");
  return *this;
}

Result<bool> SqliteStatement::step() {
  if (failure_) return failure(*failure_);
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  noteFailure(rc, "step");
  return failure(*failure_);
}

Status SqliteStatement::run() {
  return forEachRow([](const Statement&) {});
}

Status SqliteStatement::forEachRow(const std::function<void(const Statement&)>& row) {
  for (;;) {
    const Result<bool> more = step();
    if (!more) {
      // Taken out before reset, which clears failure_.
      Failure failed = more.failed();
      reset();
      return failed;
    }
    if (!*more) break;
    // The callback must not prepare this same text again: that would reset the statement in the
    // middle of its rows.
    row(*this);
  }
  reset();
  return {};
}

void SqliteStatement::reset() {
  // A failure to prepare stays; one from binding or stepping belongs to the use that ends here.
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  failure_.reset();
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::text(int column) const {
  // Read as a blob with its length, so zero bytes inside the value survive. NULL and an empty
  // value both give an empty string; isNull tells them apart.
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Result<std::unique_ptr<Sqlite>> Sqlite::open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
    // SQLite can hand back a connection even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return failure("open " + file.string() + ": " + message);
  }
  std::unique_ptr<Sqlite> opened(new Sqlite(db));
  // Waits up to 5 seconds for another connection's lock before failing as busy.
  sqlite3_busy_timeout(db, 5000);
  for (const char* pragma :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    if (Status s = opened->exec(pragma); !s) return failure(file.string() + ": " + s.error());
  }
  return opened;
}

Sqlite::~Sqlite() {
  // Statements are finalised first; sqlite3_close refuses to close a connection that still has
  // some.
  cache_.clear();
  sqlite3_close(db_);
}

Status Sqlite::exec(std::string_view sql) {
  char* error = nullptr;
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "exec failed";
    sqlite3_free(error);
    return failure(message);
  }
  return {};
}

Statement& Sqlite::prepare(const std::string& sql) {
  // The texts are the program's own, so one that fails to prepare stays failed: it is kept like
  // the others and goes on reporting why.
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    it = cache_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
  } else {
    // Drops values bound earlier. Callers with the same text share one statement, so a second
    // prepare ends the first use.
    it->second->reset();
  }
  return *it->second;
}

}  // namespace qv::server
