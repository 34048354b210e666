#pragma once

#include "server/pg/pg_async.h"
#include "server/store/change_record.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

// The change log several server instances share in one PostgreSQL database. Each batch a writer
// commits appends its records under one lock, so the log's numbers order every instance's
// batches; each instance reads the log in that order (woken by NOTIFY, and once a second in
// case) and applies the records of the others to its own state.
//
// A record of another instance can arrive after this instance made a later change of the same
// thing that is not yet read back: the handlers get those later records of their own kind, to
// keep them in force over the earlier one. Everything but append() runs on the data strand.
class ChangeFeed final : public ChangePublisher {
 public:
  using Handler =
      std::function<void(const Json& body, const std::vector<const Json*>& ownLater)>;
  static constexpr const char* kChannel = "quorvel_change";
  static constexpr int kFetchRows = 256;

  // `lastSeq` is the log's number the loaded state already holds.
  ChangeFeed(boost::asio::any_io_executor strand, std::string connection, std::string origin,
             std::int64_t lastSeq, std::function<void(const std::string&)> onFatal);
  ~ChangeFeed() override;

  void on(const std::string& kind, Handler handler);
  void start();
  void stop();

  void published(const ChangeRecord& record) override;
  Result<bool> append(SqlDatabase& db, const std::vector<ChangeRecord>& records,
                      std::uint64_t batch) override;

  // Runs `then` once every record committed before this call has been applied here (or at once
  // while the database cannot be reached): a call that decides on shared state then sees every
  // change another instance had acknowledged.
  void catchUp(std::function<void()> then);

  std::int64_t lastSeq() const { return lastSeq_; }
  const std::string& origin() const { return origin_; }
  // The connection the feed reads on, shared with the clock's checks.
  std::shared_ptr<PgAsync> connection() const { return conn_; }

 private:
  void connect();
  void reconnectLater();
  void checkNothingMissed();
  void fetch();
  // Runs `waiters` without the read they wait for, when it cannot be made.
  void serveWithWhatIsHere(std::vector<std::function<void()>>& waiters);
  void apply(const std::vector<std::string>& row);
  void scheduleTick();

  boost::asio::any_io_executor strand_;
  std::string connection_;
  std::string origin_;
  std::int64_t lastSeq_;
  std::function<void(const std::string&)> onFatal_;
  std::shared_ptr<PgAsync> conn_;
  boost::asio::steady_timer timer_;
  std::unordered_map<std::string, Handler> handlers_;
  std::deque<ChangeRecord> own_;  // published here, not yet read back from the log
  std::vector<std::function<void()>> waiting_;   // for a read that starts after they came
  std::vector<std::function<void()>> reading_;   // for the read under way
  bool fetching_ = false;
  bool fetchAgain_ = false;
  bool stopped_ = false;
  bool failed_ = false;
};

}  // namespace qv::server
