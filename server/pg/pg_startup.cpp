/*
 * Small queries for starting an instance on a database it shares with others, where agreement
 * between instances comes from the database itself: a conflict rule, a sequence and its clock.
 * Failures are passed back to the caller.
 */
#include "server/pg/pg_startup.h"

namespace qv::server {

Result<std::string> sharedSecret(SqlDatabase& db, const std::string& name,
                                 const std::function<Result<std::string>()>& make) {
  // A value is made on every call, even when one is already stored.
  const Result<std::string> fresh = make();
  if (!fresh) return fresh.failed();
  const Status offered =
      db.prepare("INSERT INTO server_secret (name, value) VALUES (?1, ?2) ON CONFLICT DO NOTHING")
          .bind(1, name)
          .bind(2, *fresh)
          .run();
  if (!offered) return offered.failed();
  std::string kept;
  // The insert does nothing if the name is taken, so the value is read back. If A and B both offer
  // one, a single row remains and both return its value.
  const Status read = db.prepare("SELECT value FROM server_secret WHERE name = ?1")
                          .bind(1, name)
                          .forEachRow([&](const Statement& row) { kept = row.text(0); });
  if (!read) return read.failed();
  return kept;
}

Result<std::int64_t> changeHead(SqlDatabase& db) {
  // An empty change log has head 0, so -1 marks a missing row.
  std::int64_t head = -1;
  const Status read = db.prepare("SELECT seq FROM quorvel_change_head")
                          .forEachRow([&](const Statement& row) { head = row.integer(0); });
  if (!read) return read.failed();
  if (head < 0) return failure("the change log has no head row");
  return head;
}

Result<std::int64_t> takeScoreIdBlock(SqlDatabase& db) {
  std::int64_t block = 0;
  const Status read = db.prepare("SELECT nextval('score_user_block')")
                          .forEachRow([&](const Statement& row) { block = row.integer(0); });
  if (!read) return read.failed();
  // Block 1 gives 1,000,001, the first of ids up to 2,000,000; block 2 starts at 2,000,001. A
  // sequence does not step back on rollback, so an abandoned start leaves a gap.
  return block * kScoreIdBlock + 1;
}

Status pruneChangeLog(SqlDatabase& db) {
  // Ten minutes: far longer than a connection takes to come back, and the log stays small.
  return db.exec("DELETE FROM quorvel_change WHERE at < now() - interval '10 minutes'");
}

}  // namespace qv::server
