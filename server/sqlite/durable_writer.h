#pragma once

#include "server/sqlite/sqlite.h"

#include <boost/asio/any_io_executor.hpp>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::server {

// Group commit: writes submitted from the data strand collect into a batch that a thread of its
// own commits in one transaction; what waits on the batch (replies, stream events) runs on the
// data strand once the batch is on disk. A write is therefore acknowledged only when durable,
// and a burst of writes costs one disk flush.
class DurableWriter {
 public:
  // One write inside the batch's transaction; a failure rolls the whole batch back.
  using Op = std::function<Status(Sqlite&)>;
  using Done = std::function<void()>;

  // `onFatal` is called (from the writer thread) when a batch cannot be committed; the server
  // then stops rather than answer for data it could not keep.
  DurableWriter(Sqlite& db, boost::asio::any_io_executor completions,
                std::function<void(const std::string&)> onFatal);
  ~DurableWriter();
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  void start();
  // Commits what is pending and ends the thread.
  void stop();

  void write(Op op);
  // `done` runs on the completion executor after every write submitted so far is durable.
  void whenDurable(Done done);

 private:
  struct Batch {
    std::vector<Op> ops;
    std::vector<Done> done;
  };

  void run();
  bool commit(std::vector<Op>& ops);
  Status commitOnce(std::vector<Op>& ops);
  Status runOp(Op& op);

  Sqlite& db_;
  boost::asio::any_io_executor completions_;
  std::function<void(const std::string&)> onFatal_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Batch pending_;
  std::vector<Done> inFlightDone_;
  bool inFlight_ = false;
  bool stopping_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace qv::server
