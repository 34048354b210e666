#include "server/store/durable_writer.h"

#include "server/core/log.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>

namespace qv::server {

DurableWriter::DurableWriter(SqlDatabase& db, boost::asio::any_io_executor completions,
                             std::function<void(const std::string&)> onFatal)
    : db_(db), completions_(std::move(completions)), onFatal_(std::move(onFatal)) {}

DurableWriter::~DurableWriter() { stop(); }

void DurableWriter::start() { thread_ = std::thread([this] { run(); }); }

void DurableWriter::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DurableWriter::write(Op op) {
  {
    std::lock_guard lock(mutex_);
    pending_.ops.push_back(std::move(op));
  }
  wake_.notify_one();
}

void DurableWriter::publish(std::string kind, Json body) {
  if (!publisher_) return;
  ChangeRecord record{std::move(kind), std::move(body)};
  publisher_->published(record);
  {
    std::lock_guard lock(mutex_);
    pending_.records.push_back(std::move(record));
  }
  wake_.notify_one();
}

void DurableWriter::whenDurable(Done done) {
  std::unique_lock lock(mutex_);
  if (failed_) return;
  if (!pending_.ops.empty() || !pending_.records.empty()) {
    pending_.done.push_back(std::move(done));
  } else if (inFlight_) {
    inFlightDone_.push_back(std::move(done));
  } else {
    lock.unlock();
    boost::asio::post(completions_, std::move(done));
  }
}

bool DurableWriter::commit(Batch& batch) {
  const int attempts = db_.writeAttempts();
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const Status committed = commitOnce(batch);
    if (committed) return true;
    logLine("storage: commit failed (attempt " + std::to_string(attempt) +
            "): " + committed.error());
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50 * attempt, 500)));
  }
  return false;
}

Status DurableWriter::commitOnce(Batch& batch) {
  if (Status begun = db_.beginWrite(); !begun) return begun;
  // The records go first: appending them orders this batch among every instance's batches, so
  // the rows below are written in the same order the records are read back.
  Status status;
  if (publisher_) {
    const Result<bool> appended = publisher_->append(db_, batch.records, batch.number);
    if (appended && !*appended) return db_.exec("ROLLBACK");
    if (!appended) status = appended.failed();
  }
  for (auto& op : batch.ops) {
    if (!status) break;
    status = runOp(op);
  }
  if (status) status = db_.exec("COMMIT");
  // Nothing of a failed batch may stay half-applied for the next attempt; a rollback that fails
  // shows at that attempt's BEGIN, which then fails in turn.
  if (!status) (void)db_.exec("ROLLBACK");
  return status;
}

Status DurableWriter::runOp(Op& op) {
  // Writes report their failures in their Status; this net is for what a library or an
  // allocation may still throw, which must not end the writer thread.
  try {
    return op(db_);
  } catch (const std::exception& e) {
    return failure(e.what());
  }
}

void DurableWriter::run() {
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] {
        return stopping_ || !pending_.ops.empty() || !pending_.records.empty();
      });
      if (pending_.ops.empty() && pending_.records.empty()) {
        for (auto& d : pending_.done) boost::asio::post(completions_, std::move(d));
        pending_.done.clear();
        return;
      }
      batch = std::move(pending_);
      pending_ = Batch{};
      batch.number = ++batches_;
      inFlight_ = true;
      inFlightDone_ = std::move(batch.done);
    }
    const bool ok = commit(batch);
    std::vector<Done> done;
    {
      std::lock_guard lock(mutex_);
      inFlight_ = false;
      done = std::move(inFlightDone_);
      inFlightDone_.clear();
      if (!ok) {
        failed_ = true;
        pending_ = Batch{};
      }
    }
    if (!ok) {
      onFatal_("the database could not be written");
      return;
    }
    for (auto& d : done) boost::asio::post(completions_, std::move(d));
  }
}

}  // namespace qv::server
