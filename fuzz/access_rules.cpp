// The access rules on any stored database, location, caller, value and time. A write the rules
// allow never touches another user's record or a user's "country", and in a game node never
// changes another player's presence; nothing is read or written by a caller without an id or at
// the root; and what a player writes into a game's "data" never changes who may read the game.

#include <fuzzer/FuzzedDataProvider.h>

#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_database.h"
#include "engine/net/json_reader.h"
#include "server/core/json_text.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/data_tree.h"
#include "server/rtdb/db_path.h"
#include "server/rtdb/realtime_database.h"
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"

using namespace qv::server;

namespace {

constexpr std::int64_t kNowMs = 1767225600000;

// One database shared by all runs. Member order matters: the writer takes the SQLite handle, the
// database takes the writer and the rules take the database, so each is built after the one it
// needs. The writer's callback aborts, which the fuzzer reports as a crash.
struct Database {
  boost::asio::io_context io;
  std::unique_ptr<Sqlite> sqlite = qv::fuzz::Fuzz_memoryDatabase();
  DurableWriter writer{*sqlite, io.get_executor(), [](const std::string&) { std::abort(); }};
  RealtimeDatabase db{writer, io.get_executor()};
  AccessRules rules{db};

  Database() {
    qv::fuzz::Fuzz_require(RealtimeDatabase::createSchema(*sqlite));
    writer.start();
  }

  // Overwrites the whole instance at its root, then runs the handlers that are ready. restart()
  // comes first because a poll() that runs out of work leaves the context stopped, and a stopped
  // context would run nothing.
  void replace(Instance instance, Json stored) {
    db.apply(instance, DbPath(), {{DbPath(), std::move(stored)}}, false);
    io.restart();
    io.poll();
  }
};

Database& database() {
  static Database* d = new Database();
  return *d;
}

Json storedFrom(const std::string& text) {
  const auto parsed = qv::readJson(text, {.maxDepth = 16}).value;
  return parsed ? toStoredForm(*parsed) : Json(nullptr);
}

// The subtree at `path` with the subtree at `except` taken out.
Json without(const DataTree& tree, const DbPath& path, const DbPath& except) {
  // Works on a copy, so the tree passed in is untouched. Equal results for two trees mean that
  // nothing outside `except` differs: with the root and Users/a, all other records must match.
  DataTree copy;
  copy.set(DbPath(), tree.valueAt(path));
  if (path.contains(except)) copy.set(except.relativeTo(path), nullptr);
  return copy.root();
}

// For uid "a", a write at Users/a/name lies inside the own record, one at Users does not. The
// country is compared by value, so rewriting it unchanged passes.
void checkMainWrite(const DataTree& before, const DataTree& after, const DbPath& path, const std::string& uid) {
  const DbPath own({"Users", uid});
  FUZZ_CHECK(own.contains(path), "a write outside the caller's own record was allowed");
  FUZZ_CHECK(before.valueAt(own.child("country")) == after.valueAt(own.child("country")),
             "a caller changed its own country");
  FUZZ_CHECK(without(before, DbPath(), own) == without(after, DbPath(), own),
             "a write changed more than the caller's own record");
}

void checkGameWrite(const DataTree& before, const DataTree& after, const DbPath& path, const std::string& uid) {
  const DbPath node({path[0]});
  // Membership is judged on the tree before the write, so a caller cannot admit itself by that
  // same write.
  const Json* was = before.find(node);
  FUZZ_CHECK(was != nullptr && AccessRules::hasPresenceKey(*was, uid), "a caller outside the game wrote to it");
  FUZZ_CHECK(without(before, DbPath(), node) == without(after, DbPath(), node), "a write reached another game node");
  if (!after.find(node)) return;  // the last player removed the node
  const DbPath ownPresence = node.child("players").child(uid);
  // The caller's own presence is left out of both sides, so it may change or vanish while the
  // other entries under "players" must stay equal.
  FUZZ_CHECK(without(before, node.child("players"), ownPresence) == without(after, node.child("players"), ownPresence),
             "a write changed another player's presence");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Database& d = database();
  FuzzedDataProvider input(data, size);
  const Instance instance = input.ConsumeBool() ? Instance::Main : Instance::Games;
  const std::int64_t nowMs = kNowMs + input.ConsumeIntegralInRange<std::int64_t>(-20000, 20000);
  const std::string uid = input.ConsumeRandomLengthString(16);
  const bool seated = input.ConsumeBool();
  const auto path = DbPath::parse(input.ConsumeRandomLengthString(64), false);
  const Json value = storedFrom(input.ConsumeRandomLengthString(512));
  // The database outlives each run, so both instances are emptied first; otherwise a result could
  // depend on earlier inputs.
  d.replace(Instance::Main, nullptr);
  d.replace(Instance::Games, nullptr);
  const Json tree = storedFrom(input.ConsumeRemainingBytesAsString());
  if (!path) return 0;
  // Starts the game with the caller as its single listed player, which needs the path's first key
  // to exist in the tree. In other cases the tree is stored as it stands.
  if (instance == Instance::Games && seated && !path->isRoot() && tree.is_object() && tree.contains((*path)[0])) {
    d.db.startGame((*path)[0], {uid}, tree[(*path)[0]]);
    d.io.restart();
    d.io.poll();
  } else {
    d.replace(instance, tree);
  }

  const bool readable = d.rules.canRead(instance, *path, uid);
  const bool writable = d.rules.canWrite(instance, *path, value, uid, nowMs);
  if (uid.empty() || path->isRoot()) {
    FUZZ_CHECK(!readable && !writable, "a caller without an id, or the root, passed the rules");
    return 0;
  }
  if (writable) {
    const DataTree& before = d.db.tree(instance);
    // The write is tried on a copy, so the stored tree stays as the rules saw it and the check on
    // "data" below can still compare with `readable`.
    DataTree after = before;
    after.set(*path, value);
    if (instance == Instance::Main) {
      checkMainWrite(before, after, *path, uid);
    } else {
      checkGameWrite(before, after, *path, uid);
    }
  }
  if (instance == Instance::Games && d.db.tree(instance).find(DbPath({(*path)[0]}))) {
    const DbPath written = DbPath({(*path)[0], "data"});
    // The data now names the caller in the order and as the player whose turn it is; a caller
    // refused before must still be refused.
    Json claims = Json::object();
    claims["order"] = Json{{"0", uid}};
    claims["playerTurn"] = uid;
    d.db.apply(Instance::Games, written, {{written, claims}}, false);
    d.io.restart();
    d.io.poll();
    FUZZ_CHECK(d.rules.canRead(instance, *path, uid) == readable, "what a game's data says changed who may read it");
  }
  return 0;
}
