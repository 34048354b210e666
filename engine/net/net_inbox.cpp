/*
 * Queues HTTP chunks and replies as tagged messages behind a mutex, so that callbacks can post
 * them and a reader can take them all at once.
 */
#include "engine/net/net_inbox.h"

#include <utility>

namespace qv {

void NetInbox::post(NetMessage message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

void NetInbox::takeAll(std::vector<NetMessage>& out) {
  // Old messages are destroyed before locking, and the swap then holds the lock only briefly.
  out.clear();
  std::lock_guard lock(mutex_);
  out.swap(messages_);
}

void deliverToInbox(HttpRequest& request, const std::shared_ptr<NetInbox>& inbox, std::int64_t tag,
                    bool streams) {
  if (streams) {
    // The captured shared_ptr keeps the inbox alive as long as the callback; the chunk is copied
    // because the view does not own its bytes.
    request.onData = [inbox, tag](std::string_view chunk) {
      NetMessage message;
      message.tag = tag;
      message.chunk.assign(chunk);
      inbox->post(std::move(message));
    };
  }
  request.onReply = [inbox, tag](AsyncEvent reply) {
    NetMessage message;
    message.tag = tag;
    message.ended = true;
    message.reply = std::move(reply);
    inbox->post(std::move(message));
  };
}

}  // namespace qv
