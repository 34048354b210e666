#pragma once

#include <string>
#include <string_view>

#include "engine/base/async_event.h"
#include "engine/cloud/net_pump.h"
#include "engine/cloud/token_calls.h"

namespace qv {

class Game;

// Cloud file storage (the Firebase Cloud Storage REST calls), one per game:
// game.service<StorageClient>(). Calls carry the player's id token as
// "Authorization: Firebase <token>" and answer as AsyncEvents of kind Storage, like the
// database's. Service base: setting "storage_url", else "server" + "/storage"; bucket: setting
// "storage_bucket", else "quorvel". Game thread only.
class StorageClient final : public NetPumped {
 public:
  explicit StorageClient(Game& game);
  ~StorageClient() override;
  StorageClient(const StorageClient&) = delete;
  StorageClient& operator=(const StorageClient&) = delete;

  // Uploads the data folder's picture `localName` (PNG or JPEG) as the object `objectName`.
  // Type "upload"; value: the object's metadata, with "downloadUrl" added (the address that
  // downloadUrl() would give) when the metadata holds a download token.
  RequestId upload(std::string_view localName, std::string_view objectName);
  // The address the object's bytes can be fetched from by anyone who has it. Type
  // "downloadUrl"; value: the address text.
  RequestId downloadUrl(std::string_view objectName);

  void pumpFrame() override;

 private:
  Game& game_;
  NetPump& pump_;
  std::string base_;
  std::string bucket_;
  TokenCalls calls_;
};

}  // namespace qv
