/*
 * Turns commit reports into checkpoints through one flag, wanted_, guarded by mutex_: committed()
 * sets it, the thread in run() takes it, and stop() lets the thread finish before joining it.
 */
#include "server/sqlite/wal_checkpointer.h"

#include "server/core/log.h"

namespace qv::server {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file) {
  Result<std::unique_ptr<Sqlite>> opened = Sqlite::open(file);
  if (!opened) {
    logLine("storage: no connection for checkpoints (" + opened.error() +
            "); commits copy the log back themselves");
    return nullptr;
  }
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(std::move(*opened)));
}

WalCheckpointer::WalCheckpointer(std::unique_ptr<Sqlite> db) : db_(std::move(db)) {
  thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() { stop(); }

void WalCheckpointer::committed(int walPages) {
  // 999 pages ask for nothing, 1000 do.
  if (walPages < kCheckpointPages) return;
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The destructor calls stop() again after an explicit one; joinable() makes that second call do
  // nothing.
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || wanted_; });
      // Tests wanted_ and not stopping_, so a request made before the stop is still served.
      if (!wanted_) return;
      // Cleared before the checkpoint runs, so a commit during it can ask for another.
      wanted_ = false;
    }
    // A checkpoint that cannot finish now (a reader holds the log) is tried at the next ask;
    // the log meanwhile only grows, nothing is lost.
    if (Status s = db_->exec("PRAGMA wal_checkpoint(PASSIVE)"); !s) {
      logLine("storage: checkpoint failed: " + s.error());
    }
  }
}

}  // namespace qv::server
