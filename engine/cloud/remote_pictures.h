#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/async_event.h"
#include "engine/cloud/net_pump.h"
#include "engine/net/net_inbox.h"

namespace qv {

class Game;

// Pictures fetched from addresses that came from outside (another player's "photo"), made into
// sprites of the game's canvas. Such an address is anyone's to write, so only plain http and
// https addresses are fetched, without following redirects; a body beyond kMaxBytes stops the
// download there, and a picture whose header says it is larger than kMaxSide on either side is
// refused before it is decoded. One per game: game.service<RemotePictures>(). Game thread only.
//
// The answer is an AsyncEvent of kind Image, type "picture", the request's id and `url`:
// Completed with `value` {"sprite": id, "width": w, "height": h}, the sprite's origin at its
// centre; or Failed, with a log line naming the reason. A refused address fails with no request
// made (the event still comes in a later frame). The sprite is the caller's: release it with
// game.canvas().deleteSprite(id) when it is no longer shown (ids are never reused, so anything
// still drawing a released sprite draws nothing).
class RemotePictures final : public NetPumped {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{2} << 20;
  static constexpr int kMaxSide = 1024;

  explicit RemotePictures(Game& game);
  ~RemotePictures() override;  // downloads still running are dropped without answers
  RemotePictures(const RemotePictures&) = delete;
  RemotePictures& operator=(const RemotePictures&) = delete;

  RequestId load(const std::string& url, const std::string& spriteName);

  void pumpFrame() override;

 private:
  struct Download {
    std::string url;
    std::string spriteName;
    RequestId transfer = kNoRequest;
  };

  void finish(RequestId id, const Download& download, const AsyncEvent& reply);
  void fail(RequestId id, const std::string& url, const std::string& why);

  Game& game_;
  NetPump& pump_;
  std::shared_ptr<NetInbox> inbox_ = std::make_shared<NetInbox>();
  std::map<RequestId, Download> downloads_;
  std::vector<NetMessage> news_;
};

// game.service<RemotePictures>().load(url, spriteName).
RequestId loadRemotePicture(Game& game, const std::string& url, const std::string& spriteName);

}  // namespace qv
