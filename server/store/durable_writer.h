#pragma once

#include "server/store/change_record.h"
#include "server/store/sql_database.h"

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
  using Op = std::function<Status(SqlDatabase&)>;
  using Done = std::function<void()>;

  // `onFatal` is called (from the writer thread) when a batch cannot be committed; the server
  // then stops rather than answer for data it could not keep.
  DurableWriter(SqlDatabase& db, boost::asio::any_io_executor completions,
                std::function<void(const std::string&)> onFatal);
  ~DurableWriter();
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  void start();
  // Commits what is pending and ends the thread.
  void stop();

  // Set before start() when other instances share the database: every published record then
  // commits with the batch it belongs to.
  void setPublisher(ChangePublisher* publisher) { publisher_ = publisher; }
  bool publishing() const { return publisher_ != nullptr; }

  void write(Op op);
  // Adds `record` to the batch the writes before it are in; nothing without a publisher.
  void publish(std::string kind, Json body);
  // `done` runs on the completion executor after every write submitted so far is durable.
  void whenDurable(Done done);

 private:
  struct Batch {
    std::vector<Op> ops;
    std::vector<ChangeRecord> records;
    std::vector<Done> done;
    std::uint64_t number = 0;
  };

  void run();
  bool commit(Batch& batch);
  Status commitOnce(Batch& batch);
  Status runOp(Op& op);

  SqlDatabase& db_;
  ChangePublisher* publisher_ = nullptr;
  boost::asio::any_io_executor completions_;
  std::function<void(const std::string&)> onFatal_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Batch pending_;
  std::vector<Done> inFlightDone_;
  bool inFlight_ = false;
  bool stopping_ = false;
  bool failed_ = false;
  std::uint64_t batches_ = 0;
  std::thread thread_;
};

}  // namespace qv::server
