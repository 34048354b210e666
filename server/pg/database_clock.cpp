/*
 * Gives the local clock shifted by an offset measured against the database. The offset comes from
 * one blocking query in measure(), then from a timer that repeats the query over the asynchronous
 * connection; it is atomic, so nowMs() can read it while a measurement stores a new one.
 */
#include "server/pg/database_clock.h"

#include <charconv>
#include <chrono>

namespace qv::server {
namespace {

constexpr const char* kNowSql = "SELECT (extract(epoch FROM clock_timestamp()) * 1000)::bigint";

std::int64_t localMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t DatabaseClock::nowMs() const { return localMs() + offsetMs_.load(); }

Status DatabaseClock::measure(SqlDatabase& db) {
  const std::int64_t sent = localMs();
  std::int64_t databaseMs = 0;
  const Status read = db.prepare(kNowSql).forEachRow(
      [&](const Statement& row) { databaseMs = row.integer(0); });
  if (!read) return read;
  // The database's time is compared with the middle of the round trip: sent at 1000 and answered
  // at 1040 gives 1020, so a database time of 1520 makes the offset 500.
  offsetMs_.store(databaseMs - (sent + localMs()) / 2);
  return {};
}

void DatabaseClock::keepMeasuring(boost::asio::any_io_executor executor,
                                  std::shared_ptr<PgAsync> connection) {
  connection_ = std::move(connection);
  timer_ = std::make_unique<boost::asio::steady_timer>(executor);
  scheduleMeasure();
}

void DatabaseClock::stop() {
  if (timer_) timer_->cancel();
}

void DatabaseClock::scheduleMeasure() {
  timer_->expires_after(std::chrono::seconds(10));
  timer_->async_wait([this](boost::system::error_code ec) {
    // A cancelled wait ends here without arming the timer again, which is how stop() ends the
    // cycle.
    if (ec) return;
    // Armed before the query, so a lost connection or failed read skips one round and keeps the
    // previous offset.
    scheduleMeasure();
    if (!connection_->connected()) return;
    const std::int64_t sent = localMs();
    connection_->query(kNowSql, {}, [this, sent](Result<PgAsync::Rows> rows) {
      if (!rows || rows->empty()) return;
      const std::string& text = (*rows)[0][0];
      std::int64_t databaseMs = 0;
      std::from_chars(text.data(), text.data() + text.size(), databaseMs);
      offsetMs_.store(databaseMs - (sent + localMs()) / 2);
    });
  });
}

}  // namespace qv::server
