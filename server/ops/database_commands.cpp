/*
 * Registers the operator's get and set on the live database. Both turn the arguments into an
 * instance and a path, and leave their successful reply to the durable writer; refusals are
 * answered at once. The handlers keep references to the database and the writer, which must
 * outlive the commands.
 */
#include "server/ops/database_commands.h"

#include "server/core/log.h"
#include "server/rtdb/write_value.h"

namespace qv::server {
namespace {

struct Location {
  Instance instance;
  DbPath path;
};

Result<Location> locationOf(const Json& args) {
  Instance instance = Instance::Main;
  if (const auto name = args.find("instance"); name != args.end()) {
    // A name that is not a string is refused like an unknown one; only a missing name falls back
    // to Main.
    const auto named = name->is_string() ? instanceNamed(name->get_ref<const std::string&>())
                                         : std::nullopt;
    if (!named) return failure("the instance must be \"main\" or \"games\"");
    instance = *named;
  }
  const auto text = args.find("path");
  if (text == args.end() || !text->is_string()) return failure("a database path is needed");
  Result<DbPath> path = DbPath::parse(text->get_ref<const std::string&>(), false);
  if (!path) return failure("bad path: " + path.error());
  return Location{instance, std::move(*path)};
}

}  // namespace

void addDatabaseCommands(OperatorCommands& commands, RealtimeDatabase& db, DurableWriter& writer,
                         std::shared_ptr<const Clock> clock) {
  commands.add("get", [&db, &writer](const Json& args, OperatorCommands::Reply reply) {
    Result<Location> at = locationOf(args);
    if (!at) return reply(at.failed());
    // What a reader is told is what is on disk, as for a client's read.
    writer.whenDurable([&db, at = std::move(*at), reply] {
      // The tree is read when this callback runs, not when the command arrived.
      reply(toWireForm(db.tree(at.instance).valueAt(at.path)));
    });
  });
  commands.add("set", [&db, &writer, clock](const Json& args, OperatorCommands::Reply reply) {
    Result<Location> at = locationOf(args);
    if (!at) return reply(at.failed());
    if (at->path.isRoot()) return reply(failure("bad path: set needs a location below the root"));
    const auto value = args.find("value");
    if (value == args.end()) return reply(failure("a value to set is needed"));
    // Works out what will be stored from the current tree and time, and may refuse, before
    // anything is logged or changed.
    Result<Json> stored = prepareWrite(db.tree(at->instance), *value, at->path, clock->nowMs());
    if (!stored) return reply(stored.failed());
    // Taken before stored is moved into the write below.
    const Json echo = toWireForm(*stored);
    logLine("operator: set " + std::string(instanceName(at->instance)) + " " + at->path.text());
    db.apply(at->instance, at->path, {{at->path, std::move(*stored)}}, false);
    writer.whenDurable([reply, echo] { reply(echo); });
  });
}

}  // namespace qv::server
