#pragma once

#include "server/sqlite/sqlite.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace qv::server {

// Copies the write-ahead log back into the database file on a thread and a connection of its
// own. Left to SQLite, that copy (and its flush of the database file) runs inside whichever
// commit filled the log, and every write waiting on that commit waits for it too. A passive
// checkpoint runs beside the writer's commits, which go on appending meanwhile; once the log is
// all copied, the next commit starts it again from the top, so it stays small.
class WalCheckpointer {
 public:
  // A log of this many pages or more asks for a checkpoint (SQLite's own default threshold).
  static constexpr int kCheckpointPages = 1000;

  // Opens its connection to `file`; nullptr (with a log line) when it cannot, and the writer
  // then keeps SQLite's own checkpoints.
  static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Told after each commit how many pages the log holds; asks for a checkpoint past the
  // threshold. Does not wait for it.
  void committed(int walPages);
  // Finishes the checkpoint under way or asked for, if any, and ends the thread.
  void stop();

 private:
  explicit WalCheckpointer(std::unique_ptr<Sqlite> db);
  void run();

  std::unique_ptr<Sqlite> db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qv::server
