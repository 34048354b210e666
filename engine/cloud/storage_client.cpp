/*
 * Uploads pictures to a storage bucket and finds the address of a stored object. Each call first
 * checks what it can locally and answers through calls_.refuse() when that fails. Otherwise it
 * hands calls_ two functions: `build` makes the HTTP request once a token is given, and `finish`
 * reworks the reply's event. Both hold copies of what they need and no pointer to the client.
 * pumpFrame() passes the frame's work on to calls_.
 */
#include "engine/cloud/storage_client.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "engine/cloud/auth_client.h"
#include "engine/net/service_address.h"
#include "engine/net/storage_wire.h"
#include "engine/net/url_text.h"

namespace qv {
namespace {

void authorize(HttpRequest& request, const std::string& token) {
  // With an empty token the request goes out without the header, and the server decides what it
  // may do.
  if (!token.empty()) request.headers.emplace_back("Authorization", "Firebase " + token);
}

}  // namespace

StorageClient::StorageClient(Game& game)
    : game_(game),
      pump_(game.service<NetPump>()),
      base_(serviceBase(game.settings(), "storage_url", "/storage")),
      bucket_(game.setting("storage_bucket", "quorvel")),
      calls_(game, game.service<AuthClient>(), AsyncKind::Storage, "storage") {
  // The bucket is part of every address built here, so an empty name is replaced as well.
  if (bucket_.empty()) bucket_ = "quorvel";
  pump_.add(*this);
}

StorageClient::~StorageClient() { pump_.remove(*this); }

RequestId StorageClient::upload(std::string_view localName, std::string_view objectName) {
  pump_.keepRunning();
  // Built before the checks because refuse() puts it into the failed event too.
  const std::string url = bucketAddress(base_, bucket_);
  if (base_.empty())
    return calls_.refuse("upload", url,
                         "no storage address (settings \"server\" or \"storage_url\")");
  auto bytes = game_.files().readText(localName);
  if (!bytes) return calls_.refuse("upload", url, "no file " + std::string(localName));
  // The type comes from the file's bytes, not from its name, and is sent as the Content-Type
  // below.
  const auto contentType = pictureContentType(*bytes);
  if (!contentType) {
    return calls_.refuse("upload", url, std::string(localName) + " is no PNG or JPEG picture");
  }
  // The object's name is percent-encoded because it travels in the query, where a raw & would end
  // it. `mutable` lets the body be moved out of the capture instead of copying the whole picture.
  auto build = [url = url + "?name=" + percentEncode(objectName) + "&uploadType=media",
                contentType = *contentType,
                bytes = std::move(*bytes)](const std::string& token) mutable {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", contentType}};
    authorize(request, token);
    request.body = std::move(bytes);  // a call is built once
    return request;
  };
  // The upload's reply is the object's metadata, download token included: the address comes
  // with it, with no second call.
  auto finish = [base = base_, bucket = bucket_, name = std::string(objectName)](AsyncEvent& event) {
    // Metadata that gives no address leaves the event as it is: the upload itself still stands,
    // only "downloadUrl" is absent.
    if (auto address = downloadAddress(base, bucket, name, event.value))
      event.value["downloadUrl"] = std::move(*address);
  };
  return calls_.start("upload", false, std::move(build), std::move(finish));
}

RequestId StorageClient::downloadUrl(std::string_view objectName) {
  pump_.keepRunning();
  const std::string url = objectAddress(base_, bucket_, objectName);
  if (base_.empty())
    return calls_.refuse("downloadUrl", url,
                         "no storage address (settings \"server\" or \"storage_url\")");
  auto build = [url](const std::string& token) {
    HttpRequest request;
    request.url = url;
    authorize(request, token);
    return request;
  };
  auto finish = [base = base_, bucket = bucket_,
                 name = std::string(objectName)](AsyncEvent& event) {
    if (auto address = downloadAddress(base, bucket, name, event.value)) {
      // The metadata object gives way to the address as plain text, so callers read the value as a
      // string.
      event.value = std::move(*address);
      return;
    }
    logLine("storage", "the metadata of " + name + " holds no download token");
    // Here the address is the whole answer, so unlike in upload() its absence fails the call, and
    // the metadata is cleared so that nobody takes it for an address.
    event.status = AsyncStatus::Failed;
    event.value = nullptr;
  };
  return calls_.start("downloadUrl", false, std::move(build), std::move(finish));
}

void StorageClient::pumpFrame() { calls_.pumpFrame(); }

}  // namespace qv
