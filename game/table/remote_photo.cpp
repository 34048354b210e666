/*
 * Checks a photo's address and logs why nothing is fetched; with either kind of address the caller
 * gets kNoRequest, and RemotePhoto_take() answers kNoSprite, so the default avatar stays.
 */
#include "game/table/remote_photo.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/system.h"

namespace qv::game {

bool RemotePhoto_acceptsAddress(const std::string& address) { return isOpenableAddress(address); }

RequestId RemotePhoto_fetch(Game&, const std::string& address) {
  if (!RemotePhoto_acceptsAddress(address)) {
    logLine("profile", "a photo address that is not http or https is not fetched");
    return kNoRequest;
  }
  logLine("profile", "this build fetches no remote pictures: the default avatar shows");
  return kNoRequest;
}

SpriteId RemotePhoto_take(Game&, const AsyncEvent&) { return kNoSprite; }

}  // namespace qv::game
