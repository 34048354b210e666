/*
 * Downloads pictures over HTTP and makes each one a canvas sprite or a Failed event. load() starts
 * a transfer whose messages arrive in inbox_ tagged with the request's id; pumpFrame() empties the
 * inbox on the game thread, takes the matching entry out of downloads_ and hands the reply to
 * finish(). There the checks go from cheap to costly: transfer, HTTP status, size, decoding,
 * canvas. The first that fails ends in fail(), so each call of finish() posts one event.
 */
#include "engine/cloud/remote_pictures.h"

#include <optional>
#include <span>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/gfx/picture_decoder.h"
#include "engine/gfx/picture_size.h"
#include "engine/net/http_client.h"
#include "engine/sys/system.h"

namespace qv {
namespace {

constexpr const char* kArea = "remote picture";
constexpr int kHttpOk = 200;

std::span<const std::uint8_t> bytesOf(const std::string& body) {
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

}  // namespace

RemotePictures::RemotePictures(Game& game) : game_(game), pump_(game.service<NetPump>()) {
  pump_.add(*this);
}

RemotePictures::~RemotePictures() {
  pump_.remove(*this);
  // The map's key is the id the caller holds; the HTTP client knows the download by its own id,
  // kept in `transfer`.
  for (const auto& [id, download] : downloads_) game_.http().cancel(download.transfer);
}

RequestId RemotePictures::load(const std::string& url, const std::string& spriteName) {
  const RequestId id = game_.requestIds().next();
  if (!isOpenableAddress(url)) {
    // Nothing enters downloads_ on this path, so the posted event is the request's whole life and
    // pumpFrame() never sees it.
    fail(id, url, "the address is not a plain http or https address; nothing fetched");
    return id;
  }
  pump_.keepRunning();
  HttpRequest request;
  request.url = url;
  request.maxBodyBytes = kMaxBytes;
  deliverToInbox(request, inbox_, id, false);
  const RequestId transfer = game_.http().request(std::move(request));
  downloads_.emplace(id, Download{url, spriteName, transfer});
  return id;
}

void RemotePictures::pumpFrame() {
  inbox_->takeAll(news_);
  for (const NetMessage& message : news_) {
    const auto found = downloads_.find(message.tag);
    // A message that does not end its transfer leaves the entry waiting, and one whose tag has no
    // entry is skipped.
    if (!message.ended || found == downloads_.end()) continue;
    // Moved out before the erase, which destroys the map's own copy; finish() still needs the
    // address and the sprite name.
    const Download download = std::move(found->second);
    downloads_.erase(found);
    finish(message.tag, download, message.reply);
  }
}

// Decoding happens here, on the game thread, where the canvas lives: the size check before it
// keeps the work to a picture of at most kMaxSide x kMaxSide.
void RemotePictures::finish(RequestId id, const Download& download, const AsyncEvent& reply) {
  if (reply.status != AsyncStatus::Completed)
    return fail(id, download.url, "the download failed or was over " +
                                      std::to_string(kMaxBytes) + " bytes");
  if (reply.httpStatus != kHttpOk)
    return fail(id, download.url, "the server answered HTTP " + std::to_string(reply.httpStatus));
  const std::optional<PictureSize> size = pictureSize(bytesOf(reply.body));
  if (!size) return fail(id, download.url, "the body is no PNG or JPEG picture");
  // Each side is checked by itself and the limit is allowed: 1024 x 2 passes, 1025 x 2 is refused.
  if (size->width > kMaxSide || size->height > kMaxSide) {
    return fail(id, download.url,
                "the picture is " + std::to_string(size->width) + " x " +
                    std::to_string(size->height) + " pixels, over " + std::to_string(kMaxSide) +
                    " x " + std::to_string(kMaxSide));
  }
  const std::optional<Image> picture = decodePicture(bytesOf(reply.body));
  if (!picture) return fail(id, download.url, "the picture cannot be decoded");
  // Dividing by 2.0 keeps the half pixel of an odd side: a picture 15 wide and 30 high gets the
  // origin (7.5, 15).
  const SpriteId sprite = game_.canvas().addSpriteFromImage(
      download.spriteName, *picture, 1, picture->width() / 2.0, picture->height() / 2.0);
  if (sprite == kNoSprite) return fail(id, download.url, "the canvas refused the picture");

  AsyncEvent event;
  event.kind = AsyncKind::Image;
  event.id = id;
  event.type = "picture";
  event.url = download.url;
  event.httpStatus = reply.httpStatus;
  event.value = {{"sprite", sprite}, {"width", picture->width()}, {"height", picture->height()}};
  game_.postAsync(std::move(event));
}

// Serves both load(), before a transfer exists, and finish(), after its entry is erased, so it has
// no state to tidy. The event still carries the full address, for the caller to match.
void RemotePictures::fail(RequestId id, const std::string& url, const std::string& why) {
  // The address is outside text of any length: the log names the reason, not the address.
  logLine(kArea, "not loaded: " + why);
  AsyncEvent event;
  event.kind = AsyncKind::Image;
  event.id = id;
  event.status = AsyncStatus::Failed;
  event.type = "picture";
  event.url = url;
  game_.postAsync(std::move(event));
}

RequestId loadRemotePicture(Game& game, const std::string& url, const std::string& spriteName) {
  return game.service<RemotePictures>().load(url, spriteName);
}

}  // namespace qv
