#include "game/online/onlinerooms_token_listener.h"

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"

namespace qv::game {

// The screen is kept awake by the window layer itself (a desktop window inhibits the screen
// saver while it is open), so there is no power setting to switch off here.
void OnlineRooms_TokenListener::create() {
  persistent = true;
  visible = false;
  token.clear();
  listener_ = game().service<AuthClient>().listenIdToken();
}

void OnlineRooms_TokenListener::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Auth || event.type != "idToken" || event.id != listener_) return;
  if (!event.value.is_object() || !event.value.contains("idToken") || !event.value["idToken"].is_string()) return;
  token = event.value["idToken"].get<std::string>();
}

void OnlineRooms_TokenListener::destroyed() {
  game().service<AuthClient>().stopListeningIdToken(listener_);
}

const std::string& OnlineRooms_token() {
  static const std::string none;
  auto listener = Game::current().world().find<OnlineRooms_TokenListener>();
  return listener ? listener->token : none;
}

void OnlineRooms_TokenListener_ensure(Game& game) {
  if (!game.world().exists<OnlineRooms_TokenListener>()) game.create<OnlineRooms_TokenListener>(0, 0);
}

}  // namespace qv::game
