#pragma once

#include "server/rtdb/data_tree.h"
#include "server/rtdb/game_seats.h"
#include "server/rtdb/instance.h"
#include "server/rtdb/listener_table.h"
#include "server/store/durable_writer.h"

#include <boost/asio/any_io_executor.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::server {

// Both database instances in memory, kept durable through the writer, with their event streams.
// Every call runs on the data strand. Checking callers is the job of the callers of apply().
class RealtimeDatabase {
 public:
  struct Write {
    DbPath path;
    Json stored;  // stored form; null deletes
  };

  RealtimeDatabase(DurableWriter& writer, boost::asio::any_io_executor dataStrand);

  static Status createSchema(SqlDatabase& db);
  Status load(SqlDatabase& db);

  const DataTree& tree(Instance instance) const {
    return trees_[static_cast<std::size_t>(instance)];
  }
  const GameSeats& seats() const { return seats_; }

  // Creates the game node `room` as `node` (stored form) with its seats fixed in that order.
  void startGame(const std::string& room, std::vector<std::string> seats, Json node);

  // Applies `writes` (non-overlapping locations) as one change seen from `base`; streams at or
  // above `base` get one event ("patch" when `asPatch`), streams below get what changed for them.
  // Events go out once the change is durable.
  void apply(Instance instance, const DbPath& base, std::vector<Write> writes, bool asPatch);

  // A change another instance on the shared database made (its "rtdb" record): applied to the
  // tree, with this instance's own later writes (`ownLater`) kept in force over it, and streamed
  // to the listeners here. Nothing is written: the other instance did that.
  void applyRemote(const Json& record, const std::vector<const Json*>& ownLater);

  void applyRemoteSeats(const Json& record, const std::vector<const Json*>& ownLater) {
    seats_.applyRemote(record, ownLater);
  }

  // Opens a stream: the first "put" once the current value is durable, then the changes.
  void listen(Instance instance, const DbPath& path, const std::string& uid,
              std::int64_t tokenExpiryMs, std::shared_ptr<StreamSink> sink);
  std::size_t streamsOf(const std::string& uid) const { return listeners_->countFor(uid); }
  std::size_t streamCount() const { return listeners_->size(); }

  // Ends streams whose token has expired ("auth_revoked").
  void revokeExpired(std::int64_t nowMs);
  void sendKeepAlive();
  // Ends every stream.
  void closeAllStreams();

 private:
  struct Change {
    DbPath path;
    Json before;
    Json after;
  };
  struct Delivery {
    std::shared_ptr<StreamSink> sink;
    std::shared_ptr<const std::string> chunk;
    bool finish = false;
  };

  void persist(Instance instance, const DbPath& base, const std::vector<Change>& changes,
               bool asPatch);
  // Streams `changes` (made from `base`) to the listeners they concern once what this instance
  // wrote before is durable. Another instance's changes are durable already, but they wait in
  // the same line: a stream's first value, read before them, must not reach it after them.
  void notify(Instance instance, const DbPath& base, const std::vector<Change>& changes,
              bool asPatch);
  // Games started before seats were recorded get them once, from what the node still holds.
  void recordUnrecordedSeats();
  // A game node that is gone takes its seats with it.
  void forgetEndedGames(const std::vector<Change>& changes);
  std::shared_ptr<const std::string> eventFor(const Listener& listener, const DbPath& base,
                                              const std::vector<Change>& changes,
                                              bool asPatch) const;
  void cancelUnreadable(const std::vector<Change>& changes, std::vector<Delivery>& out);
  void deliverWhenDurable(std::vector<Delivery> deliveries);

  DurableWriter& writer_;
  boost::asio::any_io_executor dataStrand_;
  std::array<DataTree, kInstanceCount> trees_;
  GameSeats seats_;
  std::shared_ptr<ListenerTable> listeners_;
};

}  // namespace qv::server
