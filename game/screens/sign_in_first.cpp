/*
 * Holds back screens that need a user id. The check creates a hidden helper that signs in and, on
 * success, opens the wanted screen again; the caller must stop building when it gets true.
 */
#include <string>

#include "engine/cloud/auth_client.h"
#include "engine/core/game.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/screens/client_screens.h"

namespace qv::game {
namespace {

class Screen_signIn : public qv::Entity {
 public:
  std::string screen;

  void create() override {
    OnlineRooms_TokenListener_ensure(game());
    signIn_ = game().service<AuthClient>().signIn();
  }
  // Other requests' events arrive here too, hence the match on the id.
  void async(const AsyncEvent& event) override {
    if (event.kind != AsyncKind::Auth || event.id != signIn_) return;
    signIn_ = kNoRequest;
    if (event.status == AsyncStatus::Completed) game().gotoScreen(screen);
  }

 private:
  RequestId signIn_ = kNoRequest;
};

}  // namespace

bool Screen_signInFirst(Game& game, const std::string& screen) {
  if (!game.service<AuthClient>().userId().empty()) return false;
  game.create<Screen_signIn>(0, 0)->screen = screen;
  return true;
}

}  // namespace qv::game
