// The access rules on any stored tree, location, caller and value. A write the rules allow never
// touches another user's record or a user's "country", and in a game node never changes another
// player's presence; nothing is read or written by a caller without an id or at the root.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "server/core/json_text.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/data_tree.h"
#include "server/rtdb/db_path.h"

using namespace quorvel::server;

namespace {

Json storedFrom(const std::string& text) {
  const auto parsed = parseJson(text, 16);
  return parsed ? toStoredForm(*parsed) : Json(nullptr);
}

// The subtree at `path` with the subtree at `except` taken out.
Json without(const DataTree& tree, const DbPath& path, const DbPath& except) {
  DataTree copy;
  copy.set(DbPath(), tree.valueAt(path));
  if (path.contains(except)) copy.set(except.relativeTo(path), nullptr);
  return copy.root();
}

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
  const Json* was = before.find(node);
  FUZZ_CHECK(was != nullptr && AccessRules::hasPresenceKey(*was, uid), "a caller outside the game wrote to it");
  FUZZ_CHECK(without(before, DbPath(), node) == without(after, DbPath(), node), "a write reached another game node");
  const Json* now = after.find(node);
  if (!now) return;  // the last player removed the node
  const DbPath ownPresence = DbPath({"players", uid});
  FUZZ_CHECK(without(before, node.child("players"), node.joined(ownPresence)) ==
                 without(after, node.child("players"), node.joined(ownPresence)),
             "a write changed another player's presence");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const Instance instance = input.ConsumeBool() ? Instance::Main : Instance::Games;
  const std::string uid = input.ConsumeRandomLengthString(16);
  std::string error;
  const auto path = DbPath::parse(input.ConsumeRandomLengthString(64), false, &error);
  const Json value = storedFrom(input.ConsumeRandomLengthString(512));
  DataTree tree;
  tree.set(DbPath(), storedFrom(input.ConsumeRemainingBytesAsString()));
  if (!path) return 0;

  const bool readable = AccessRules::canRead(instance, *path, uid, tree);
  const bool writable = AccessRules::canWrite(instance, *path, value, uid, tree);
  if (uid.empty() || path->isRoot()) {
    FUZZ_CHECK(!readable && !writable, "a caller without an id, or the root, passed the rules");
  }
  if (!writable) return 0;
  DataTree after = tree;
  after.set(*path, value);
  if (instance == Instance::Main) {
    checkMainWrite(tree, after, *path, uid);
  } else {
    checkGameWrite(tree, after, *path, uid);
  }
  return 0;
}
