/*
 * Holds the trees of both instances in memory and turns a change into a stored write, a record for
 * other servers and events for open streams. apply updates the tree, persists, drops the seats of
 * vanished games and notifies; applyRemote merges another server's record and joins at notify,
 * without persisting it again. Change events pass through whenDurable, while keep-alives and
 * revocations go straight to the sinks. Trees, seats and listeners are shared without locks, so
 * calls belong on the data strand, with load before the rest.
 */
#include "server/rtdb/realtime_database.h"

#include "server/core/log.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/rtdb_store.h"
#include "server/rtdb/sse_event.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <set>

namespace qv::server {
namespace {

Json valueWithin(const Json& value, const DbPath& relative) {
  const Json* node = findWithin(value, relative);
  return node ? *node : Json(nullptr);
}

// A relative location as a patch key: "a/b" rather than "/a/b".
std::string patchKey(const DbPath& relative) { return relative.indexKey().substr(1); }

}  // namespace

RealtimeDatabase::RealtimeDatabase(DurableWriter& writer, boost::asio::any_io_executor dataStrand)
    : writer_(writer),
      dataStrand_(std::move(dataStrand)),
      seats_(writer),
      listeners_(std::make_shared<ListenerTable>()) {}

Status RealtimeDatabase::createSchema(SqlDatabase& db) {
  if (Status s = RtdbStore::createSchema(db); !s) return s;
  return GameSeats::createSchema(db);
}

Status RealtimeDatabase::load(SqlDatabase& db) {
  for (Instance instance : {Instance::Main, Instance::Games}) {
    const Status loaded = RtdbStore::load(db, std::string(instanceName(instance)),
                                          trees_[static_cast<std::size_t>(instance)]);
    if (!loaded) return loaded;
  }
  if (Status s = seats_.load(db); !s) return s;
  // Needs both the trees and the seats in memory. A game whose row was skipped as damaged has no
  // seats either, so it can be given new ones here.
  recordUnrecordedSeats();
  return {};
}

void RealtimeDatabase::recordUnrecordedSeats() {
  const Json& games = tree(Instance::Games).root();
  if (!games.is_object()) return;
  for (const auto& [room, node] : games.items()) {
    if (!seats_.of(room).empty()) continue;
    auto seats = seatsOfUnrecordedGame(node);
    if (seats.empty()) continue;
    logLine("rtdb: game " + room + " had no recorded seats; kept its " +
            std::to_string(seats.size()) + " present players as its seats");
    seats_.set(room, std::move(seats));
  }
}

void RealtimeDatabase::startGame(const std::string& room, std::vector<std::string> seats,
                                 Json node) {
  // Seats go first, so they are in place when apply notifies and the access rules are built over
  // this database.
  seats_.set(room, std::move(seats));
  const DbPath at({room});
  apply(Instance::Games, at, {{at, std::move(node)}}, false);
}

void RealtimeDatabase::apply(Instance instance, const DbPath& base, std::vector<Write> writes,
                             bool asPatch) {
  DataTree& tree = trees_[static_cast<std::size_t>(instance)];
  std::vector<Change> changes;
  for (auto& w : writes) {
    Json before = tree.valueAt(w.path);
    // A write that changes nothing is neither stored nor announced. `before` is taken write by
    // write, so it includes the effect of earlier writes in the same batch.
    if (before == w.stored) continue;
    tree.set(w.path, w.stored);
    changes.push_back({std::move(w.path), std::move(before), std::move(w.stored)});
  }
  if (changes.empty()) return;
  persist(instance, base, changes, asPatch);
  if (instance == Instance::Games) forgetEndedGames(changes);
  notify(instance, base, changes, asPatch);
}

void RealtimeDatabase::applyRemote(const Json& record, const std::vector<const Json*>& ownLater) {
  const std::string name = record.value("i", "");
  const auto instance = instanceNamed(name);
  const auto writes = record.find("w");
  const Result<DbPath> base = DbPath::parse(record.value("b", ""), false);
  if (!instance || writes == record.end() || !writes->is_array() || !base) {
    logLine("rtdb: left out a damaged change record of another instance");
    return;
  }
  DataTree& tree = trees_[static_cast<std::size_t>(*instance)];
  std::vector<Change> changes;
  for (const auto& w : *writes) {
    const Result<DbPath> path =
        w.is_array() && w.size() == 2 && w[0].is_string()
            ? DbPath::parse(w[0].get<std::string>(), false)
            : Result<DbPath>(failure("not a write"));
    if (!path) continue;
    // `after` stays null for now; it is read from the tree once the local writes below have been
    // laid over this change.
    changes.push_back({*path, tree.valueAt(*path), Json()});
    tree.set(*path, w[1]);
  }
  // Writes made here after that change and not yet read back from the log came later in the
  // order every instance follows, so they stand over it.
  for (const Json* mine : ownLater) {
    if (mine->value("i", "") != name) continue;
    for (const auto& w : mine->at("w")) {
      const Result<DbPath> path = DbPath::parse(w[0].get<std::string>(), false);
      if (!path) continue;
      const bool related = std::any_of(changes.begin(), changes.end(), [&](const Change& c) {
        return c.path.contains(*path) || path->contains(c.path);
      });
      if (related) tree.set(*path, w[1]);
    }
  }
  // Say x is 1 from a later local write and the record says 2: x goes from 1 to 2 and back to 1,
  // so before equals after and no stream hears of it.
  std::erase_if(changes, [&](Change& c) {
    c.after = tree.valueAt(c.path);
    return c.after == c.before;
  });
  if (changes.empty()) return;
  notify(*instance, *base, changes, record.value("p", false));
}

void RealtimeDatabase::notify(Instance instance, const DbPath& base,
                              const std::vector<Change>& changes, bool asPatch) {
  std::vector<Delivery> deliveries;
  // Streams that lose access are removed before the lookup below, so they get the cancel event and
  // not the change.
  if (instance == Instance::Games) cancelUnreadable(changes, deliveries);
  std::vector<std::uint64_t> ids;
  for (const auto& c : changes) listeners_->collectRelated(instance, c.path, ids);
  // A stream may be related to several changes; without this it would get the same event more than
  // once.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // Streams on one location share one event text. A null result is cached too, and means there is
  // nothing to send.
  std::unordered_map<std::string, std::shared_ptr<const std::string>> byLocation;
  for (const auto id : ids) {
    const Listener* l = listeners_->find(id);
    if (!l) continue;
    const std::string key = l->path.indexKey();
    auto it = byLocation.find(key);
    if (it == byLocation.end()) {
      it = byLocation.emplace(key, eventFor(*l, base, changes, asPatch)).first;
    }
    if (it->second) deliveries.push_back({l->sink, it->second, false});
  }
  deliverWhenDurable(std::move(deliveries));
}

void RealtimeDatabase::persist(Instance instance, const DbPath& base,
                               const std::vector<Change>& changes, bool asPatch) {
  if (writer_.publishing()) {
    Json writes = Json::array();
    for (const auto& c : changes) writes.push_back(Json::array({c.path.indexKey(), c.after}));
    // applyRemote reads these same four keys and expects [path, value] pairs, with null for a
    // delete, so both ends must change together.
    writer_.publish("rtdb", Json{{"i", instanceName(instance)},
                                 {"b", base.indexKey()},
                                 {"p", asPatch},
                                 {"w", std::move(writes)}});
  }
  std::vector<std::pair<DbPath, Json>> rows;
  rows.reserve(changes.size());
  for (const auto& c : changes) rows.emplace_back(c.path, c.after);
  writer_.write([name = std::string(instanceName(instance)), rows = std::move(rows)](SqlDatabase& db) {
    for (const auto& [path, value] : rows) {
      if (Status s = RtdbStore::replace(db, name, path, value); !s) return s;
    }
    return Status();
  });
}

void RealtimeDatabase::forgetEndedGames(const std::vector<Change>& changes) {
  const DataTree& games = tree(Instance::Games);
  // Removing a deep key can end a game too: deleting "/R1/players/u" when it was the last value
  // takes R1 out of the tree. So the tree is asked, not just the path.
  for (const auto& c : changes) {
    if (c.path.isRoot()) {
      seats_.forgetWhere([&](const std::string& room) { return !games.find(DbPath({room})); });
    } else if (c.after.is_null() && !games.find(DbPath({c.path[0]}))) {
      seats_.forget(c.path[0]);
    }
  }
}

std::shared_ptr<const std::string> RealtimeDatabase::eventFor(const Listener& listener,
                                                              const DbPath& base,
                                                              const std::vector<Change>& changes,
                                                              bool asPatch) const {
  const DbPath& at = listener.path;
  // The stream sits at or above the write, so the event keeps the shape of the request: a put on
  // "/R1/data" reaches a stream on "/R1" as a put at "/data". Without asPatch only the first
  // change is read, so such a call must carry a single write.
  if (at.contains(base)) {
    if (!asPatch) {
      const Change& c = changes.front();
      return sseChange("put", c.path.relativeTo(at).text(), toWireForm(c.after));
    }
    Json data = Json::object();
    // patchKey cuts off the leading slash and throws on an empty relative path, so patch writes
    // must lie strictly below `base`.
    for (const auto& c : changes) data[patchKey(c.path.relativeTo(base))] = toWireForm(c.after);
    return sseChange("patch", base.relativeTo(at).text(), data);
  }
  std::vector<const Change*> below;
  for (const auto& c : changes) {
    // A change at or above the stream covers its whole value, so the event is a put at "/" with
    // what the tree holds now, or nothing if this part stayed the same.
    if (c.path.contains(at)) {
      const Json before = valueWithin(c.before, at.relativeTo(c.path));
      const Json* after = tree(listener.instance).find(at);
      const Json now = after ? *after : Json(nullptr);
      if (before == now) return nullptr;
      return sseChange("put", "/", toWireForm(now));
    }
    if (at.contains(c.path)) below.push_back(&c);
  }
  if (below.empty()) return nullptr;
  // For a stream on "/R1/players", one changed player a gives a put at "/a"; two, a and b, give
  // one patch with keys "a" and "b". A change at the stream's own location has returned above, so
  // no key is empty.
  if (below.size() == 1) {
    return sseChange("put", below.front()->path.relativeTo(at).text(),
                     toWireForm(below.front()->after));
  }
  Json data = Json::object();
  for (const Change* c : below) data[patchKey(c->path.relativeTo(at))] = toWireForm(c->after);
  return sseChange("patch", "/", data);
}

void RealtimeDatabase::cancelUnreadable(const std::vector<Change>& changes,
                                        std::vector<Delivery>& out) {
  std::set<std::string> rooms;
  bool everyRoom = false;
  for (const auto& c : changes) {
    if (c.path.isRoot()) {
      everyRoom = true;
    } else {
      rooms.insert(c.path[0]);
    }
  }
  std::vector<std::uint64_t> ids;
  if (everyRoom) {
    // Covers both instances, hence the instance test in the loop.
    ids = listeners_->all();
  } else {
    for (const auto& room : rooms) listeners_->collectWithin(Instance::Games, DbPath({room}), ids);
  }
  static const auto cancel = sseEvent("cancel", nullptr);
  const AccessRules rules(*this);
  for (const auto id : ids) {
    const Listener* l = listeners_->find(id);
    if (!l || l->instance != Instance::Games) continue;
    if (rules.canRead(Instance::Games, l->path, l->uid)) continue;
    // The sink is copied out before remove, which destroys the listener `l` points to.
    out.push_back({l->sink, cancel, true});
    listeners_->remove(id);
  }
}

void RealtimeDatabase::deliverWhenDurable(std::vector<Delivery> deliveries) {
  if (deliveries.empty()) return;
  writer_.whenDurable([d = std::move(deliveries)] {
    for (const auto& delivery : d) {
      delivery.sink->send(delivery.chunk);
      if (delivery.finish) delivery.sink->finish();
    }
  });
}

void RealtimeDatabase::listen(Instance instance, const DbPath& path, const std::string& uid,
                              std::int64_t tokenExpiryMs, std::shared_ptr<StreamSink> sink) {
  Listener l;
  l.instance = instance;
  l.path = path;
  l.uid = uid;
  l.tokenExpiryMs = tokenExpiryMs;
  l.sink = sink;
  // Registered before onClosed, which needs the id. The callback holds the table weakly and only
  // posts, so removal runs on the data strand and a close after the table is gone does nothing.
  const auto id = listeners_->add(std::move(l));
  std::weak_ptr<ListenerTable> table = listeners_;
  sink->onClosed([table, id, strand = dataStrand_] {
    boost::asio::post(strand, [table, id] {
      if (auto t = table.lock()) t->remove(id);
    });
  });
  // The current value may include writes that are not yet durable, so it takes the same route as
  // the change events.
  deliverWhenDurable(
      {{sink, sseChange("put", "/", toWireForm(tree(instance).valueAt(path))), false}});
}

void RealtimeDatabase::revokeExpired(std::int64_t nowMs) {
  static const auto revoked = sseEvent("auth_revoked", "credential is no longer valid");
  // all returns a copy of the ids, so streams can be removed while walking it. An expiry equal to
  // nowMs counts as expired.
  for (const auto id : listeners_->all()) {
    const Listener* l = listeners_->find(id);
    if (!l || l->tokenExpiryMs > nowMs) continue;
    l->sink->send(revoked);
    l->sink->finish();
    listeners_->remove(id);
  }
}

void RealtimeDatabase::sendKeepAlive() {
  static const auto keepAlive = sseEvent("keep-alive", nullptr);
  for (const auto id : listeners_->all()) {
    // Goes straight to the sink, as it tells nothing about stored data.
    if (const Listener* l = listeners_->find(id)) l->sink->send(keepAlive);
  }
}

void RealtimeDatabase::closeAllStreams() {
  for (const auto id : listeners_->all()) {
    // finish must come before remove, after which `l` would dangle.
    if (const Listener* l = listeners_->find(id)) l->sink->finish();
    listeners_->remove(id);
  }
}

}  // namespace qv::server
