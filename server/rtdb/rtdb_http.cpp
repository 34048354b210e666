/*
 * Serves the database over HTTP: a request's path names the instance and the location, its token
 * names the caller, and its method picks a read, a stream or a write. A request passes path
 * parsing, the token check, the wait for other instances where needed and the gate before it is
 * dispatched with a Call. Writes are turned into stored form, checked as a whole and handed to the
 * database in one apply(), so a refusal at an earlier step leaves the tree untouched. Reads and
 * writes are answered through answer(), which waits for the durable writer; refusals go out at
 * once.
 */
#include "server/rtdb/rtdb_http.h"

#include "engine/net/json_reader.h"
#include "server/http/internal_error.h"
#include "server/rtdb/access_rules.h"
#include "server/rtdb/user_quota.h"
#include "server/rtdb/write_value.h"

#include <algorithm>

namespace qv::server {
namespace {

// handleRequest() cuts this length off the path without comparing it, so requests must be routed
// here by this prefix.
constexpr std::string_view kPrefix = "/db/";
constexpr std::string_view kSuffix = ".json";
const char* const kDenied = "Permission denied";
const char* const kBadData = "Invalid data; couldn't parse JSON object, array, or value.";

// Replaces each child of an object by true and gives a leaf back as it is: {"a":{"b":1},"c":2}
// becomes {"a":true,"c":true}, while 2 stays 2.
Json shallowForm(const Json& stored) {
  if (!stored.is_object()) return stored;
  Json out = Json::object();
  for (const auto& [key, child] : stored.items()) out[key] = true;
  return out;
}

// Sorting by keys puts a location directly before those below it, so comparing neighbours finds an
// overlap if there is one. Comparing key by key matters: as plain text "a-b" would sort between
// "a" and "a/x" and hide that pair.
bool overlapping(std::vector<DbPath> paths) {
  std::sort(paths.begin(), paths.end(),
            [](const DbPath& a, const DbPath& b) { return a.keys() < b.keys(); });
  for (std::size_t i = 1; i < paths.size(); ++i) {
    if (paths[i - 1].contains(paths[i])) return true;
  }
  return false;
}

}  // namespace

void RtdbHttp::handle(const Request& request, std::shared_ptr<Exchange> exchange) {
  handleRequest(request, std::move(exchange), false);
}

void RtdbHttp::handleRequest(const Request& request, std::shared_ptr<Exchange> exchange,
                             bool caughtUp) {
  // For "/db/main/Users/u1.json" the rest is "main/Users/u1.json": "main" picks the instance and
  // "/Users/u1" is parsed as the location. Without a second slash, as in "/db/main", nothing is
  // left to carry the suffix and the answer is 400.
  std::string_view rest = std::string_view(request.path).substr(kPrefix.size());
  const auto slash = rest.find('/');
  const auto instance = instanceNamed(rest.substr(0, slash));
  if (!instance) return exchange->reply(Response::error(404, "Database not found"));
  rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (rest.size() < kSuffix.size() || rest.substr(rest.size() - kSuffix.size()) != kSuffix) {
    return exchange->reply(Response::error(400, "Invalid path: the path must end with .json"));
  }
  Result<DbPath> path = DbPath::parse(rest.substr(0, rest.size() - kSuffix.size()), true);
  if (!path) return exchange->reply(Response::error(400, path.error()));

  const std::string* token = request.queryValue("auth");
  const auto caller = token ? accounts_.verify(*token) : std::nullopt;
  // Only the first pass can wait: the second comes with `caughtUp` set, so a caller still without
  // a seat goes on to the access rules instead of waiting again. The root is left out because it
  // has no first key to look up. This stands before the gate, so that a request that waits is
  // admitted, and counted, once.
  if (catchUp_ && !caughtUp && caller && *instance == Instance::Games && !path->isRoot() &&
      !db_.seats().holds((*path)[0], caller->uid)) {
    // The lambda holds its own copy of the request, because the caller's reference may be gone by
    // the time it runs, and the second pass reads from that copy.
    return catchUp_([this, request, exchange]() mutable {
      handleRequest(request, std::move(exchange), true);
    });
  }
  // Callers without a valid token pass the gate too, under an empty uid, before they get their
  // 401. When the gate refuses, it has the exchange to answer on, so nothing more is sent here.
  if (!gate_.admit(request, caller ? caller->uid : "", *exchange)) return;
  if (!caller) return exchange->reply(Response::error(401, kDenied));

  // The Call refers to the request without owning it, so it must not be kept beyond this function;
  // answer() therefore takes only the exchange and the response along.
  Call call{request, *instance, std::move(*path), *caller, std::move(exchange)};
  switch (request.method) {
    case Method::Get:
      return request.wantsEventStream() ? stream(call) : read(call);
    case Method::Put:
      return put(call, call.path, false);
    case Method::Post: {
      // The new child adds one level, so a parent already at the limit is refused: 32 keys would
      // become 33.
      if (call.path.size() + 1 > kMaxDbDepth) {
        return call.exchange->reply(Response::error(400, "Invalid path: deeper than 32 levels"));
      }
      Result<std::string> name = pushIds_.next(clock_->nowMs());
      if (!name) return call.exchange->reply(internalError("new child name: " + name.error()));
      return put(call, call.path.child(std::move(*name)), true);
    }
    case Method::Patch:
      return patch(call);
    case Method::Delete:
      return remove(call);
    default:
      return call.exchange->reply(Response::error(405, "Method not allowed"));
  }
}

// Reads wait for durability as well as writes, since the value read may come from a write that is
// in memory but not yet on disk. "print=silent" turns only a 200 into an empty 204; other statuses
// keep their body.
void RtdbHttp::answer(Call& call, Response response) {
  const std::string* print = call.request.queryValue("print");
  if (print && *print == "silent" && response.status == 200) response = Response::noContent();
  writer_.whenDurable([exchange = call.exchange, r = std::move(response)]() mutable {
    exchange->reply(std::move(r));
  });
}

void RtdbHttp::read(Call& call) {
  if (!AccessRules(db_).canRead(call.instance, call.path, call.caller.uid)) {
    return call.exchange->reply(Response::error(401, kDenied));
  }
  const Json value = db_.tree(call.instance).valueAt(call.path);
  const std::string* shallow = call.request.queryValue("shallow");
  answer(call, Response::json(200, shallow && *shallow == "true" ? shallowForm(value)
                                                                 : toWireForm(value)));
}

void RtdbHttp::stream(Call& call) {
  if (!AccessRules(db_).canRead(call.instance, call.path, call.caller.uid)) {
    return call.exchange->reply(Response::error(401, kDenied));
  }
  // The limit is checked while a plain status can still be sent, before the exchange turns into an
  // event stream. With a limit of 2 and two streams open, the third gets 429.
  if (db_.streamsOf(call.caller.uid) >= settings_.maxStreamsPerUser) {
    return call.exchange->reply(Response::error(429, "Too many open streams"));
  }
  auto sink = call.exchange->openEventStream();
  // Without a sink there is nothing to send to, so no listener is registered.
  if (!sink) return;
  db_.listen(call.instance, call.path, call.caller.uid, call.caller.expiryMs, std::move(sink));
}

std::optional<Json> RtdbHttp::writeBody(Call& call) {
  // Checked before parsing, so that a body that is too large gets 413 and not the 400 of a failed
  // parse.
  if (call.request.body.size() > kMaxWriteBytes) {
    call.exchange->reply(Response::error(413, "Data to write exceeds the maximum size"));
    return std::nullopt;
  }
  // The two extra levels leave room for {".sv":{"increment":3}} at the deepest location: it nests
  // two objects where a single number will be stored.
  auto body = qv::readJson(call.request.body, {.maxBytes = kMaxWriteBytes, .maxDepth = kMaxDbDepth + 2}).value;
  if (!body) call.exchange->reply(Response::error(400, kBadData));
  return body;
}

// Every write is checked before the caller applies the first, so one forbidden location refuses a
// whole PATCH. The quota is judged over all the writes together, since each could fit alone while
// their sum does not.
bool RtdbHttp::admitWrites(Call& call, const std::vector<RealtimeDatabase::Write>& writes) {
  const AccessRules rules(db_);
  const std::int64_t now = clock_->nowMs();
  for (const auto& w : writes) {
    if (!rules.canWrite(call.instance, w.path, w.stored, call.caller.uid, now)) {
      call.exchange->reply(Response::error(401, kDenied));
      return false;
    }
  }
  // The rules let a caller write only below its own record in this instance.
  if (call.instance == Instance::Main &&
      !fitsUserQuota(db_.tree(Instance::Main), call.caller.uid, writes)) {
    call.exchange->reply(Response::error(413, "The user record would exceed its 64 KiB quota"));
    return false;
  }
  return true;
}

// Serves PUT at the request's own location and POST at the new child, which is also the base the
// listeners see the change from. A null body takes the same way and deletes.
void RtdbHttp::put(Call& call, const DbPath& at, bool answerName) {
  auto body = writeBody(call);
  if (!body) return;
  Result<Json> stored =
      prepareWrite(db_.tree(call.instance), std::move(*body), at, clock_->nowMs());
  if (!stored) return call.exchange->reply(Response::error(400, stored.error()));
  // Built before `stored` is moved into the write. It shows the resolved value, so a timestamp
  // placeholder comes back as a number.
  const Json echo = answerName ? Json{{"name", at[at.size() - 1]}} : toWireForm(*stored);
  std::vector<RealtimeDatabase::Write> writes;
  writes.push_back({at, std::move(*stored)});
  if (!admitWrites(call, writes)) return;
  db_.apply(call.instance, at, std::move(writes), false);
  answer(call, Response::json(200, echo));
}

void RtdbHttp::patch(Call& call) {
  auto body = writeBody(call);
  if (!body) return;
  if (!body->is_object()) return call.exchange->reply(Response::error(400, kBadData));
  std::vector<RealtimeDatabase::Write> writes;
  std::vector<DbPath> paths;
  Json echo = Json::object();
  for (auto& [key, value] : body->items()) {
    const Result<DbPath> relative = DbPath::parse(key, false);
    if (!relative) return call.exchange->reply(Response::error(400, relative.error()));
    // A key without any segment would name the patched location itself and replace it whole
    // instead of merging into it.
    if (relative->isRoot()) {
      return call.exchange->reply(Response::error(400, "Invalid data: empty key in update"));
    }
    // A key may hold several segments, so the depth is checked for each joined location, not just
    // for the request's path.
    const DbPath at = call.path.joined(*relative);
    if (at.size() > kMaxDbDepth) {
      return call.exchange->reply(Response::error(400, "Invalid path: deeper than 32 levels"));
    }
    // Each value is prepared against the tree as it was before the PATCH. That gives the same
    // result in any key order only because overlapping locations are refused below.
    Result<Json> stored =
        prepareWrite(db_.tree(call.instance), std::move(value), at, clock_->nowMs());
    if (!stored) return call.exchange->reply(Response::error(400, stored.error()));
    echo[key] = toWireForm(*stored);
    paths.push_back(at);
    writes.push_back({at, std::move(*stored)});
  }
  if (overlapping(paths)) {
    return call.exchange->reply(
        Response::error(400, "Invalid data: one update location lies within another"));
  }
  if (!admitWrites(call, writes)) return;
  db_.apply(call.instance, call.path, std::move(writes), true);
  answer(call, Response::json(200, echo));
}

// A delete is a write of null and needs the same permission as one. The answer is null whether or
// not anything was stored there.
void RtdbHttp::remove(Call& call) {
  std::vector<RealtimeDatabase::Write> writes;
  writes.push_back({call.path, nullptr});
  if (!admitWrites(call, writes)) return;
  db_.apply(call.instance, call.path, std::move(writes), false);
  answer(call, Response::json(200, nullptr));
}

}  // namespace qv::server
