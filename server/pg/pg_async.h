#pragma once

#include "server/core/result.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include <libpq-fe.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::server {

// One connection to PostgreSQL driven from an Asio executor without ever blocking it: it
// connects, runs one query at a time (later ones wait their turn) and hands over the
// notifications of the channels it listens on. Every callback runs on the executor.
class PgAsync : public std::enable_shared_from_this<PgAsync> {
 public:
  using Rows = std::vector<std::vector<std::string>>;
  using Done = std::function<void(Result<Rows>)>;

  // `onNotify` gets each notification's payload; `onBroken` is called once when an open
  // connection fails (queries still waiting get a failure first).
  PgAsync(boost::asio::any_io_executor executor, std::string connection,
          std::function<void(const std::string&)> onNotify, std::function<void()> onBroken);
  ~PgAsync();
  PgAsync(const PgAsync&) = delete;
  PgAsync& operator=(const PgAsync&) = delete;

  void connect(std::function<void(Status)> done);
  // Parameters are $1, $2, ... in `sql`, sent as text.
  void query(std::string sql, std::vector<std::string> params, Done done);
  bool connected() const { return open_; }
  void close();

 private:
  struct Query {
    std::string sql;
    std::vector<std::string> params;
    Done done;
  };

  void pollConnect(PostgresPollingStatusType status);
  void watchSocket();
  void waitReadable();
  void waitWritable(std::function<void()> then);
  void onReadable();
  void sendNext();
  void flush();
  void collectResults();
  void fail(const std::string& why);

  boost::asio::any_io_executor executor_;
  std::string connection_;
  std::function<void(const std::string&)> onNotify_;
  std::function<void()> onBroken_;
  std::function<void(Status)> connected_;
  PGconn* conn_ = nullptr;
  std::unique_ptr<boost::asio::posix::stream_descriptor> socket_;
  bool open_ = false;
  bool reading_ = false;
  std::deque<Query> queue_;
  bool inFlight_ = false;
  Rows rows_;
  std::string error_;
};

}  // namespace qv::server
