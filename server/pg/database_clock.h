#pragma once

#include "server/core/clock.h"
#include "server/pg/pg_async.h"
#include "server/store/sql_database.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>

namespace qv::server {

// The shared database's clock, so that every instance stamps server times alike: this machine's
// clock moved by the offset last measured against the database (half a round trip at most off),
// measured at start and again every ten seconds.
class DatabaseClock final : public Clock {
 public:
  std::int64_t nowMs() const override;

  // Measures the offset once, blocking: for the start, before anything reads the clock.
  Status measure(SqlDatabase& db);
  // Measures it again every ten seconds on `connection`, from `executor`.
  void keepMeasuring(boost::asio::any_io_executor executor, std::shared_ptr<PgAsync> connection);
  void stop();

 private:
  void scheduleMeasure();

  std::atomic<std::int64_t> offsetMs_{0};
  std::shared_ptr<PgAsync> connection_;
  std::unique_ptr<boost::asio::steady_timer> timer_;
};

}  // namespace qv::server
