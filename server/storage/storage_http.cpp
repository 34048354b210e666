/*
 * Serves uploads and downloads of pictures over HTTP. handle() identifies the caller, passes the
 * request through the gate and then picks upload() or get() by path and method. Both work with the
 * object store's state in memory, which can be ahead of the disk, so successful replies go through
 * the writer's whenDurable(), while refusals are sent at once.
 */
#include "server/storage/storage_http.h"

#include "server/core/digest.h"
#include "server/http/internal_error.h"
#include "server/http/url.h"
#include "server/storage/image_type.h"

namespace qv::server {
namespace {

const std::string kBucket = "quorvel";

// {"error":{"code":N,"message":...}}, the storage service's error shape.
Response storageError(unsigned status, const std::string& message) {
  Response r = Response::json(status, Json{{"error", {{"code", status}, {"message", message}}}});
  r.logReason = message;
  return r;
}

// The scheme must match exactly, including case and the space. A header shorter than the scheme
// just fails to match, since substr() cuts at the end.
std::optional<Identity> callerOf(const Request& request, const Accounts& accounts) {
  std::string_view header = request.authorization;
  for (std::string_view scheme : {"Firebase ", "Bearer "}) {
    if (header.substr(0, scheme.size()) == scheme) {
      return accounts.verify(header.substr(scheme.size()));
    }
  }
  return std::nullopt;
}

}  // namespace

// Takes the raw target with its query: ".../o" and ".../o?name=a" match, ".../o/a" does not.
bool StorageHttp::isUpload(std::string_view target) {
  return target.substr(0, kBucketPath.size()) == kBucketPath &&
         (target.size() == kBucketPath.size() || target[kBucketPath.size()] == '?');
}

void StorageHttp::handle(const Request& request, std::shared_ptr<Exchange> exchange) {
  const auto caller = callerOf(request, accounts_);
  // A refused request ends here without a reply from this class; the gate was handed the exchange.
  if (!gate_.admit(request, caller ? caller->uid : "", *exchange)) return;
  if (request.path == kBucketPath) {
    if (request.method != Method::Post) return exchange->reply(storageError(405, "Method not allowed"));
    if (!caller) return exchange->reply(storageError(401, "Permission denied"));
    return upload(request, *caller, std::move(exchange));
  }
  if (request.path.rfind(std::string(kBucketPath) + "/", 0) == 0 && request.method == Method::Get) {
    return get(request, caller, std::move(exchange));
  }
  exchange->reply(storageError(404, "Not Found"));
}

void StorageHttp::upload(const Request& request, const Identity& caller,
                         std::shared_ptr<Exchange> exchange) {
  const std::string* name = request.queryValue("name");
  const std::string* type = request.queryValue("uploadType");
  if (!name || name->empty()) return exchange->reply(storageError(400, "Missing object name"));
  if (type && *type != "media") {
    return exchange->reply(storageError(400, "Only uploadType=media is supported"));
  }
  if (*name != caller.uid + ".png") {
    return exchange->reply(storageError(403, "Permission denied: not your object"));
  }
  // Exactly 2097152 bytes still pass.
  if (request.body.size() > kMaxObjectBytes) {
    return exchange->reply(storageError(413, "Object larger than 2 MB"));
  }
  // The type is taken from the bytes; what the client declares is not consulted.
  const auto contentType = imageContentType(request.body);
  if (!contentType) return exchange->reply(storageError(400, "Only PNG and JPEG pictures"));
  const Result<const StoredObject*> object =
      objects_.put(*name, request.body, *contentType, clock_->nowMs());
  if (!object) return exchange->reply(internalError("upload: " + object.error()));
  Response reply = Response::json(200, ObjectStore::metadata(**object, kBucket));
  // The client hears of success only after the batch holding its picture has committed.
  writer_.whenDurable([exchange, reply = std::move(reply)]() mutable {
    exchange->reply(std::move(reply));
  });
}

void StorageHttp::get(const Request& request, const std::optional<Identity>& caller,
                      std::shared_ptr<Exchange> exchange) {
  // handle() has checked the prefix and its slash, so the offset is within the path; a path ending
  // at that slash gives an empty name.
  const auto name = percentDecode(request.path.substr(kBucketPath.size() + 1), false);
  if (!name || name->empty()) return exchange->reply(storageError(400, "Bad object name"));
  const std::string* alt = request.queryValue("alt");
  const bool media = alt && *alt == "media";
  const StoredObject* object = objects_.find(*name);
  const std::string* token = request.queryValue("token");
  // Compared in constant time, so the duration does not tell how much of a guess was right. A
  // token opens the bytes only, not the metadata.
  const bool byToken = media && token && object && constantTimeEqual(*token, object->downloadToken);
  // Comes before the 404, so a caller without credentials gets 401 whether or not the object
  // exists.
  if (!caller && !byToken) return exchange->reply(storageError(401, "Permission denied"));
  if (!object) return exchange->reply(storageError(404, "Not Found"));
  if (!media) {
    Response reply = Response::json(200, ObjectStore::metadata(*object, kBucket));
    return writer_.whenDurable([exchange, reply = std::move(reply)]() mutable {
      exchange->reply(std::move(reply));
    });
  }
  // The bytes are read once the upload that described them is on disk.
  writer_.whenDurable([this, exchange, name = *name] {
    // Looked up again by name, because the object may have been replaced while this waited.
    const StoredObject* o = objects_.find(name);
    const auto bytes = o ? objects_.readBytes(*o) : std::nullopt;
    if (!bytes) return exchange->reply(storageError(404, "Not Found"));
    Response r;
    r.contentType = o->contentType;
    r.body = *bytes;
    r.headers.emplace_back("Cache-Control", "private, max-age=0");
    exchange->reply(std::move(r));
  });
}

}  // namespace qv::server
