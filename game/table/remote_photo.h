#pragma once

#include <string>

#include "engine/base/async_event.h"
#include "engine/gfx/canvas.h"

namespace qv {
class Game;
}

namespace qv::game {

// Another player's uploaded photo, fetched by its address. Only http and https addresses are
// asked for; kNoRequest for any other (the caller shows the default avatar). The answer comes
// as an Image event with the returned id.
qv::RequestId RemotePhoto_fetch(qv::Game& game, const std::string& address);
// The picture of an Image event (registered, the caller releases it), or kNoSprite when the
// fetch failed or the picture broke the limits.
qv::SpriteId RemotePhoto_take(qv::Game& game, const qv::AsyncEvent& event);

// Whether an address may be fetched at all: http:// or https:// followed by a host.
bool RemotePhoto_acceptsAddress(const std::string& address);

}  // namespace qv::game
