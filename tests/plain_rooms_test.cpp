// Several players on the plain room screens against one embedded server, each its own game with
// its own data folder and signed-in player, stepped in turn and driven by taps and typing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game.h"
#include "engine/net/json_reader.h"
#include "engine/sys/dialogs.h"
#include "game/online/online_rooms_game_plain.h"
#include "engine/testing/test_tcp_relay.h"
#include "game/online/online_rooms_controller.h"
#include "game/online/online_rooms_controls.h"
#include "game/online/online_rooms_create.h"
#include "game/online/online_rooms_search.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/online/room_screens.h"
#include "game/screens/client_screens.h"
#include "game/ui/gui_coordinates.h"
#include "tests/room_player_test.h"

namespace qv::game {
namespace {

using qv::testing::TestClient;
using nlohmann::json;

class PlainRoomsTest : public RoomPlayerTest {
 protected:
  // A signed-in player with a public nickname, on the plain rooms menu.
  TestClient& player(const std::string& name, const std::string& base = "") {
    return roomPlayer(name, room_screens::kMenu, base);
  }

  static OnlineRooms_controller* lobby(TestClient& c) {
    return on(c, room_screens::kLobby) ? find<OnlineRooms_controller>(c) : nullptr;
  }

  static std::size_t portraitCount(TestClient& c) {
    OnlineRooms_controller* room = lobby(c);
    return room ? room->portraits().size() : 0;
  }

  bool lobbyStatus(TestClient& c, const char* status, std::size_t portraits) {
    return stepUntil([&] {
      OnlineRooms_controller* room = lobby(c);
      return room && room->status == status && room->portraits().size() == portraits;
    });
  }

  // The admin's create button, pressed once the nickname has arrived: the new room's id.
  std::string createRoom(TestClient& admin, bool isPrivate = false) {
    EXPECT_TRUE(stepUntil([&] {
      OnlineRooms_create* create = find<OnlineRooms_create>(admin);
      return create && !create->nickname.empty();
    }));
    if (isPrivate) {
      tap(admin, *find<OnlineRooms_create_private>(admin));
      EXPECT_TRUE(stepUntil([&] { return find<OnlineRooms_create_private>(admin)->private_ == 1; }));
    }
    tap(admin, *find<OnlineRooms_create>(admin));
    EXPECT_TRUE(lobbyStatus(admin, room_status::kWaiting, 1));
    OnlineRooms_controller* room = lobby(admin);
    return room ? room->roomID : "";
  }

  OnlineRooms_search_match* listed(TestClient& c, const std::string& roomID) {
    OnlineRooms_search_match* found = nullptr;
    c.game->world().each<OnlineRooms_search_match>([&](OnlineRooms_search_match& m) {
      if (m.roomID == roomID && m.count > 0) found = &m;
    });
    return found;
  }

  // Refreshes the guest's public list until the room shows, then goes in through it.
  void joinFromList(TestClient& guest, const std::string& roomID) {
    ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_search_refresh>(guest) && !find<OnlineRooms_search_refresh>(guest)->locked; }));
    tap(guest, *find<OnlineRooms_search_refresh>(guest));
    // The entries of the earlier search go when this one is sent: tap one of the fresh list.
    ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_search_controller>(guest)->searching(); }));
    ASSERT_TRUE(stepUntil([&] {
      return !find<OnlineRooms_search_controller>(guest)->searching() && listed(guest, roomID) != nullptr;
    }));
    tap(guest, *listed(guest, roomID));
    ASSERT_TRUE(stepUntil([&] { return lobby(guest) && lobby(guest)->roomID == roomID; }));
  }

  // Searches the guest's list for the code, as typed into the filter's dialog, and goes in.
  void joinByCode(TestClient& guest, const std::string& roomID) {
    ASSERT_TRUE(tapWhenThere<OnlineRooms_search_filter>(guest));
    ASSERT_TRUE(stepUntil([&] { return guest.game->dialogs().isOpen(); }));
    guest.game->script().text(roomID);
    guest.game->script().key(keys::Enter);
    ASSERT_TRUE(stepUntil([&] {
      const OnlineRooms_search_controller* list = find<OnlineRooms_search_controller>(guest);
      return list->CodeOrName == roomID && !list->searching() && listed(guest, roomID) != nullptr;
    }));
    tap(guest, *listed(guest, roomID));
    ASSERT_TRUE(stepUntil([&] { return lobby(guest) && lobby(guest)->roomID == roomID; }));
  }
};

TEST_F(PlainRoomsTest, ARoomCreatedOnOneClientIsFoundAndJoinedFromAnothersList) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann);
  ASSERT_EQ(roomID.size(), 5u);

  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  // The guest sees the creator as admin and has no admin controls of its own.
  EXPECT_EQ(lobby(bob)->admin, ann.uid());
  EXPECT_TRUE(lobby(bob)->portraitOf(ann.uid())->admin);
  EXPECT_EQ(find<OnlineRooms_startRequest>(bob), nullptr);
  EXPECT_NE(find<OnlineRooms_startRequest>(ann), nullptr);
  EXPECT_EQ(lobby(bob)->name, "Ann");
  EXPECT_TRUE(lobby(bob)->matchInitData.empty());  // the plain menu's rooms carry no settings
}

TEST_F(PlainRoomsTest, APrivateRoomIsJoinedOnlyByItsCode) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann, true);
  EXPECT_EQ(lobby(ann)->private_, 1);

  // The public list (searched after the room was made) does not hold it.
  ASSERT_TRUE(tapWhenThere<OnlineRooms_search_refresh>(bob));
  stepFrames(5);
  ASSERT_TRUE(stepUntil([&] { return !find<OnlineRooms_search_controller>(bob)->searching(); }));
  stepFrames(3);
  EXPECT_EQ(listed(bob, roomID), nullptr);

  joinByCode(bob, roomID);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  EXPECT_EQ(lobby(bob)->private_, 1);
}

TEST_F(PlainRoomsTest, AStartRequestIsRefusedThenAcceptedAndThePlainGamePassesTheTurn) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));

  ASSERT_TRUE(tapWhenThere<OnlineRooms_startRequest>(ann));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kConfirmations, 2));
  // The admin may only call it off; the guest is asked.
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_confirmation_accept>(bob) != nullptr; }));
  ASSERT_TRUE(lobbyStatus(ann, room_status::kConfirmations, 2));
  EXPECT_EQ(find<OnlineRooms_confirmation_accept>(ann), nullptr);
  EXPECT_NE(find<OnlineRooms_confirmation_refuse>(ann), nullptr);

  ASSERT_TRUE(tapWhenThere<OnlineRooms_confirmation_refuse>(bob));
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_startRequest>(ann) != nullptr; }));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  EXPECT_EQ(find<OnlineRooms_confirmation_accept>(bob), nullptr);

  ASSERT_TRUE(tapWhenThere<OnlineRooms_startRequest>(ann));
  ASSERT_TRUE(tapWhenThere<OnlineRooms_confirmation_accept>(bob));
  ASSERT_TRUE(stepUntil([&] { return on(ann, room_screens::kGame) && on(bob, room_screens::kGame); }));

  // The game node seats both, in the order the admin's client dealt.
  const AsyncEvent polled = callFunction(ann, "onlineRoom_viewer", {{"roomID", roomID}});
  const json reply = readJson(polled.body).value.value_or(json());
  EXPECT_EQ(reply["onlineRoom"]["status"], "playing");
  EXPECT_EQ(lobby(ann), nullptr);
  EXPECT_FALSE(reply["onlineRoom"].value("game_url", "").empty());

  // The plain game: one seat per player, the turn's holder passes it with the move button, and
  // the other may not.
  ASSERT_TRUE(stepUntil([&] {
    return find<OnlineRooms_game_numbers>(ann) && !find<OnlineRooms_game_numbers>(ann)->players_order.empty() &&
           find<OnlineRooms_game_numbers>(bob) && !find<OnlineRooms_game_numbers>(bob)->players_order.empty();
  }));
  EXPECT_EQ(ann.game->world().count<OnlineRooms_game_player>(), 2);
  TestClient& holder = find<OnlineRooms_game_numbers>(ann)->myTurn() ? ann : bob;
  TestClient& waiter = &holder == &ann ? bob : ann;
  tap(waiter, *find<OnlineRooms_game_move>(waiter));
  ASSERT_TRUE(stepUntil([&] { return waiter.game->dialogs().isOpen(); }));  // "Not Your Turn"
  ASSERT_TRUE(stepUntil([&] { return !find<OnlineRooms_game_move>(holder)->locked; }));
  tap(holder, *find<OnlineRooms_game_move>(holder));
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_game_numbers>(waiter)->myTurn(); }));
  ASSERT_TRUE(stepUntil([&] { return !find<OnlineRooms_game_numbers>(holder)->myTurn(); }));

  // One leaves: the other is alone and goes back to the rooms menu.
  tap(holder, *find<OnlineRooms_game_exit>(holder));
  ASSERT_TRUE(stepUntil([&] { return on(holder, room_screens::kMenu) && on(waiter, room_screens::kMenu); }));
}

TEST_F(PlainRoomsTest, AViewerTheAdminLeavesOutIsNotAskedToConfirm) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  joinFromList(cid, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 3));
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_startRequest>(ann) != nullptr; }));

  // The admin's own portrait stays in; Cid's goes out.
  OnlineRooms_viewer* own = lobby(ann)->portraitOf(ann.uid());
  tap(ann, *own);
  tap(ann, *lobby(ann)->portraitOf(cid.uid()));
  stepFrames(6);
  EXPECT_TRUE(lobby(ann)->portraitOf(ann.uid())->listed);
  EXPECT_FALSE(lobby(ann)->portraitOf(cid.uid())->listed);

  ASSERT_TRUE(tapWhenThere<OnlineRooms_startRequest>(ann));
  ASSERT_TRUE(lobbyStatus(cid, room_status::kConfirmations, 3));
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_confirmation_accept>(bob) != nullptr; }));
  EXPECT_EQ(find<OnlineRooms_confirmation_accept>(cid), nullptr);
  EXPECT_FALSE(lobby(cid)->portraitOf(cid.uid())->listed);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kConfirmations, 3));
  EXPECT_EQ(lobby(ann)->confirmed.size(), 2u);
  EXPECT_FALSE(lobby(ann)->confirmed.contains(cid.uid()));
  // No one toggles a portrait outside "waiting".
  tap(ann, *lobby(ann)->portraitOf(bob.uid()));
  stepFrames(4);
  EXPECT_TRUE(lobby(ann)->portraitOf(bob.uid())->listed);
}

TEST_F(PlainRoomsTest, AViewerWhoArrivesDuringConfirmationsIsNotInTheMatch) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  ASSERT_TRUE(tapWhenThere<OnlineRooms_startRequest>(ann));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kConfirmations, 2));

  // The public list holds only waiting rooms: the code finds it.
  joinByCode(cid, roomID);
  ASSERT_TRUE(lobbyStatus(cid, room_status::kConfirmations, 3));
  stepFrames(5);
  EXPECT_FALSE(lobby(cid)->portraitOf(cid.uid())->listed);
  EXPECT_EQ(find<OnlineRooms_confirmation_accept>(cid), nullptr);
  EXPECT_EQ(find<OnlineRooms_confirmation_refuse>(cid), nullptr);
  EXPECT_TRUE(lobby(cid)->portraitOf(bob.uid())->listed);
}

TEST_F(PlainRoomsTest, WhenTheAdminLeavesTheNextViewerGetsTheControls) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  EXPECT_EQ(find<OnlineRooms_startRequest>(bob), nullptr);

  ASSERT_TRUE(tapWhenThere<OnlineRooms_exit>(ann));
  ASSERT_TRUE(stepUntil([&] { return on(ann, room_screens::kMenu); }));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 1));
  ASSERT_TRUE(stepUntil([&] { return lobby(bob)->admin == bob.uid(); }));
  EXPECT_NE(find<OnlineRooms_startRequest>(bob), nullptr);
  EXPECT_NE(find<OnlineRooms_remove>(bob), nullptr);
  EXPECT_TRUE(lobby(bob)->portraitOf(bob.uid())->admin);
}

TEST_F(PlainRoomsTest, ARemovedRoomSendsItsViewersBackToTheMenu) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  ASSERT_TRUE(stepUntil([&] { return find<OnlineRooms_remove>(ann) != nullptr; }));

  hold(ann, *find<OnlineRooms_remove>(ann));
  ASSERT_TRUE(stepUntil([&] { return on(bob, room_screens::kMenu) && on(ann, room_screens::kMenu); }));
  EXPECT_TRUE(bob.game->dialogs().isOpen());  // "Room Not Exists"
}

TEST_F(PlainRoomsTest, PollingAndSearchingResumeWhenTheServerComesBack) {
  qv::testing::TcpRelay relay(serverPort());
  TestClient& ann = player("Ann", relay.url());
  TestClient& bob = player("Bob", relay.url());
  TestClient& cid = player("Cid", relay.url());
  const std::string roomID = createRoom(ann);
  joinFromList(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  ASSERT_TRUE(stepUntil([&] { return !find<OnlineRooms_search_controller>(cid)->searching(); }));

  relay.refuseNew(true);
  relay.cutAll();
  server_.reset();
  // A search sent into the outage, and long enough for several polls to fail, the pauses growing.
  tap(cid, *find<OnlineRooms_search_refresh>(cid));
  stepFrames(400);
  ASSERT_NE(lobby(ann), nullptr);
  EXPECT_EQ(portraitCount(ann), 2u);
  EXPECT_TRUE(find<OnlineRooms_search_controller>(cid)->searching());

  startServer();
  relay.setTarget(serverPort());
  relay.refuseNew(false);
  // The search that failed is sent again and finds the room; the lobbies see the newcomer.
  ASSERT_TRUE(stepUntil([&] { return listed(cid, roomID) != nullptr; }));
  tap(cid, *listed(cid, roomID));
  EXPECT_TRUE(lobbyStatus(ann, room_status::kWaiting, 3));
  EXPECT_TRUE(lobbyStatus(bob, room_status::kWaiting, 3));
}

TEST_F(PlainRoomsTest, ACreateWithoutAnAnswerIsSentAgainAfterGrowingPausesUntilItGoesThrough) {
  qv::testing::TcpRelay relay(serverPort());
  TestClient& ann = player("Ann", relay.url());
  ASSERT_TRUE(stepUntil([&] {
    const OnlineRooms_search_controller* list = find<OnlineRooms_search_controller>(ann);
    const OnlineRooms_create* create = find<OnlineRooms_create>(ann);
    return list && !list->searching() && create && !create->nickname.empty();
  }));

  relay.refuseNew(true);
  relay.cutAll();
  tap(ann, *find<OnlineRooms_create>(ann));
  stepFrames(400);
  // Pauses of 1, 2, 4 and 8 s put four or five attempts in these frames; sent again at once it
  // would be one every frame or two.
  EXPECT_GE(relay.refused(), 3);
  EXPECT_LE(relay.refused(), 6);
  EXPECT_TRUE(on(ann, room_screens::kMenu));

  relay.refuseNew(false);
  EXPECT_TRUE(lobbyStatus(ann, room_status::kWaiting, 1));
}

}  // namespace
}  // namespace qv::game
