#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/async_event.h"
#include "engine/net/http_client.h"

namespace qv {

// A piece of news about one of a service's HTTP transfers, named by the service's own tag.
struct NetMessage {
  std::int64_t tag = 0;
  bool ended = false;  // the transfer is over and `reply` is its reply; else `chunk` streamed in
  std::string chunk;
  AsyncEvent reply;
};

// Carries a service's HTTP news from the HTTP thread to the game thread, where the service
// reads it once a frame, so that the service's own state is only ever touched on one thread.
// Shared by the transfers' callbacks: news for a service that has gone is simply dropped.
class NetInbox {
 public:
  void post(NetMessage message);
  // Moves everything posted so far into `out` (cleared first; its storage is reused).
  void takeAll(std::vector<NetMessage>& out);

 private:
  std::mutex mutex_;
  std::vector<NetMessage> messages_;
};

// Points `request`'s reply, and its chunks when it streams, at `inbox` under `tag`.
void deliverToInbox(HttpRequest& request, const std::shared_ptr<NetInbox>& inbox, std::int64_t tag,
                    bool streams);

}  // namespace qv
