#pragma once
// Several signed-in players against one embedded server, driven through the input a player uses:
// the room tests share these steps, each fixture adding the ones of its own screens.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game.h"
#include "engine/testing/online_test_support.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/screens/client_screens.h"
#include "game/ui/gui_coordinates.h"

namespace qv::game {

class RoomPlayerTest : public qv::testing::OnlineTest {
 protected:
  using TestClient = qv::testing::TestClient;

  // A client with the client's screens and the run's token listener (the room calls carry its
  // token), not yet signed in.
  TestClient& roomClient(const std::string& name, const std::string& base = "",
                         nlohmann::json settings = nlohmann::json::object()) {
    TestClient& c = addClient(name, base, std::move(settings));
    addClientScreens(*c.game);
    Game::Scope scope(*c.game);
    OnlineRooms_TokenListener_ensure(*c.game);
    return c;
  }

  // A signed-in player whose public record names it `name`, on `screen`.
  TestClient& roomPlayer(const std::string& name, const char* screen, const std::string& base = "") {
    TestClient& c = roomClient(name, base);
    signIn(c);
    const AsyncEvent wrote = replyTo(c, c.db().write(c.db().mainInstance(), c.record() + "/nickname", name));
    EXPECT_EQ(wrote.status, AsyncStatus::Completed) << wrote.body;
    c.game->gotoScreen(screen);
    return c;
  }

  template <class T>
  static T* find(TestClient& c) {
    return c.game->world().find<T>().get();
  }
  template <class T>
  static int count(TestClient& c) {
    return c.game->world().count<T>();
  }
  static bool on(TestClient& c, const char* screen) { return c.game->screen().name == screen; }

  static void tap(TestClient& c, double roomX, double roomY) {
    Game::Scope scope(*c.game);
    c.game->script().tap(X_toGUI(roomX), Y_toGUI(roomY));
  }
  static void tap(TestClient& c, const Entity& e) { tap(c, e.x, e.y); }
  static void tapGui(TestClient& c, double guiX, double guiY) { c.game->script().tap(guiX, guiY); }

  // Holds a finger on the entity for a few frames.
  static void hold(TestClient& c, const Entity& e) {
    Game::Scope scope(*c.game);
    const InputScript::Point at{X_toGUI(e.x), Y_toGUI(e.y)};
    c.game->script().drag({at, at, at, at, at});
  }

  // Waits for a button of kind T that takes presses, and taps it.
  template <class T>
  bool tapWhenThere(TestClient& c) {
    if (!stepUntil([&] { return find<T>(c) != nullptr && !find<T>(c)->locked; })) return false;
    tap(c, *find<T>(c));
    return true;
  }
};

}  // namespace qv::game
