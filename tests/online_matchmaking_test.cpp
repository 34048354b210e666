// Players meeting in the matchmaking lobby against one embedded server, each its own game with
// its own data folder and signed-in player, stepped in turn. They enter as the command line's
// start does and act through taps on the lobby's controls and portraits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/net/json_reader.h"
#include "game/art/art_kit.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_matchmaking_controls.h"
#include "game/online/dominoes_online_matchmaking_viewer.h"
#include "game/online/online_matchmaking_autoplay.h"
#include "game/online/online_matchmaking_start.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/online/room_screens.h"
#include "game/profile/profile_files.h"
#include "game/table/realtime_player_profile.h"
#include "game/screens/client_screens.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_system.h"
#include "game/ui/screen_names.h"
#include "tests/room_player_test.h"

namespace qv::game {
namespace {

using nlohmann::json;
using qv::testing::TestClient;
using Lobby = Dominoes_Online_Matchmaking_controller;
using StartRequest = Dominoes_Online_Matchmaking_StartResquest;
using Accept = Dominoes_Online_Matchmaking_Accept;
using Refuse = Dominoes_Online_Matchmaking_Refuse;

class OnlineMatchmakingTest : public RoomPlayerTest {
 protected:
  // A signed-in player with a public nickname, on the `Online` screen.
  TestClient& player(const std::string& name) { return roomPlayer(name, screens::kOnline); }

  // Null while the client is on another screen or has no controller yet. Conditions that are
  // polled must allow for that; the tests dereference the result directly only after a wait has
  // shown the lobby.
  static Lobby* lobby(TestClient& c) { return on(c, kOnlineMatchmakingScreen) ? find<Lobby>(c) : nullptr; }

  // Both must hold in the same check. The count includes the client's own portrait, so an admin
  // with one guest has two.
  bool lobbyStatus(TestClient& c, const char* status, std::size_t portraits) {
    return stepUntil([&] {
      Lobby* room = lobby(c);
      return room && room->status == status && room->lobbyPortraits().size() == portraits;
    });
  }

  // The admin's room, made as `--start online:create:R:N` makes it: its code.
  std::string createRoom(TestClient& admin, int rules, int players) {
    // The fields are set after create returns, so the start object can act on them only in later
    // steps, which the wait below runs.
    auto start = admin.game->create<OnlineMatchmaking_start>(0, 0);
    start->createRoom = true;
    start->rules = rules;
    start->maxPlayers = players;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. If the lobby
    // never appears, the code returned is empty.
    EXPECT_TRUE(lobbyStatus(admin, room_status::kWaiting, 1));
    Lobby* room = lobby(admin);
    return room ? room->roomID : "";
  }

  // As `--start online:join:CODE`.
  void join(TestClient& guest, const std::string& roomID) {
    auto start = guest.game->create<OnlineMatchmaking_start>(0, 0);
    start->roomID = roomID;
    // A matching code alone is not enough: the status must also be filled in before a test reads
    // the lobby. A failure here leaves join but not the test that called it.
    ASSERT_TRUE(stepUntil([&] { return lobby(guest) && lobby(guest)->roomID == roomID && !lobby(guest)->status.empty(); }));
  }

  // Whether the admin's start request went out: the room moved to the confirmations.
  bool confirmationsAsked(TestClient& guest, std::size_t portraits) {
    // Judged from the guest's lobby, so a pass also shows that the change of status has reached
    // another client.
    return lobbyStatus(guest, room_status::kConfirmations, portraits);
  }

  // Joins all open popups as "title|text;", for example "Error|Room Not Exists;", so one search
  // can match a title together with its text. Empty when none is open.
  static std::string shownPopupText(TestClient& c) {
    std::string text;
    c.game->world().each<Popup_system>([&](Popup_system& p) { text += p.title + "|" + p.text + ";"; });
    return text;
  }
};

TEST_F(OnlineMatchmakingTest, InARoomOfTwoTheSecondArrivalSendsTheStartRequestByItself) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann, 2, 2);
  ASSERT_EQ(roomID.size(), 5u);
  // Alone in the room, the admin has the control but cannot use it yet.
  EXPECT_EQ(find<StartRequest>(ann)->canRequest, 0);
  // Compares the whole object, so an extra key would fail as well as a wrong value.
  EXPECT_EQ(lobby(ann)->matchInitData, (json{{"rules", 2}, {"maxPlayers", 2}}));

  join(bob, roomID);
  // No press: the full room asks the guest to confirm.
  ASSERT_TRUE(confirmationsAsked(bob, 2));
  // The status can change before the control exists, so the control gets a wait of its own.
  ASSERT_TRUE(stepUntil([&] { return find<Accept>(bob) != nullptr; }));
  EXPECT_NE(find<Refuse>(bob), nullptr);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kConfirmations, 2));
  // The admin may only call it off, from the start request's place.
  EXPECT_EQ(find<Accept>(ann), nullptr);
  ASSERT_NE(find<Refuse>(ann), nullptr);
  // Refuse stands at the x the lobby keeps for the start request, which it replaces during
  // confirmations.
  EXPECT_DOUBLE_EQ(find<Refuse>(ann)->x, lobby(ann)->startRequest_x);
}

TEST_F(OnlineMatchmakingTest, InARoomOfFourOnlyTheFourthArrivalSendsTheStartRequest) {
  TestClient& ann = player("Ann");
  std::vector<TestClient*> guests{&player("Bob"), &player("Cid"), &player("Dee")};
  const std::string roomID = createRoom(ann, 0, 4);

  // The admin counts too: the first guest makes two portraits (i + 2 with i = 0) and the second
  // makes three, still short of the four that fill the room.
  for (std::size_t i = 0; i < 2; ++i) {
    join(*guests[i], roomID);
    ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, i + 2));
    // Someone is there: the control pulses and waits for the admin.
    ASSERT_TRUE(stepUntil([&] { return find<StartRequest>(ann) && find<StartRequest>(ann)->canRequest == 1; }));
    // Long enough for a request sent by mistake to show itself; checking at once would prove
    // little.
    stepFrames(90);
    EXPECT_EQ(lobby(ann)->status, room_status::kWaiting);
    EXPECT_EQ(find<StartRequest>(ann)->request, kNoRequest);
  }
  // This arrival brings the room to its maximum of four, and no control is tapped before
  // confirmations begin.
  join(*guests[2], roomID);
  ASSERT_TRUE(confirmationsAsked(*guests[2], 4));
  for (TestClient* g : guests) EXPECT_TRUE(stepUntil([&] { return find<Accept>(*g) != nullptr; }));
}

TEST_F(OnlineMatchmakingTest, ARefusalReturnsTheRoomToWaitingAndAnAcceptStartsIt) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  const std::string roomID = createRoom(ann, 1, 3);
  join(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  // Two of three places are taken, so the request does not go by itself and the admin has to tap.
  ASSERT_TRUE(tapWhenThere<StartRequest>(ann));
  ASSERT_TRUE(confirmationsAsked(bob, 2));

  // One refusal is enough to call off the confirmations for the whole room.
  ASSERT_TRUE(tapWhenThere<Refuse>(bob));
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  // The admin's control has to come back, or the room could not be started again by hand.
  ASSERT_TRUE(stepUntil([&] { return find<StartRequest>(ann) != nullptr; }));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  EXPECT_EQ(find<Accept>(bob), nullptr);

  // The third arrival fills the room: the request goes by itself, and all accept.
  join(cid, roomID);
  ASSERT_TRUE(confirmationsAsked(cid, 3));
  ASSERT_TRUE(tapWhenThere<Accept>(bob));
  ASSERT_TRUE(tapWhenThere<Accept>(cid));
  ASSERT_TRUE(stepUntil([&] {
    return on(ann, room_screens::kOnlineGame) && on(bob, room_screens::kOnlineGame) && on(cid, room_screens::kOnlineGame);
  }));

  // The game node seats every viewer, under the room's rules.
  const AsyncEvent polled = callFunction(ann, "onlineRoom_viewer", {{"roomID", roomID}});
  const json room = readJson(polled.body).value.value_or(json())["onlineRoom"];
  ASSERT_EQ(room.value("status", ""), "playing");
  // The game node is stored under the room's code, in the games instance of the database.
  const AsyncEvent node = replyTo(ann, ann.db().read(ann.db().gamesInstance(), roomID));
  ASSERT_EQ(node.status, AsyncStatus::Completed) << node.body;
  const json players = node.value.value("players", json::object());
  EXPECT_EQ(players.size(), 3u) << node.value;
  // Players are keyed by uid, so with the size of three checked above this proves that exactly
  // these three are seated.
  for (TestClient* c : {&ann, &bob, &cid}) EXPECT_TRUE(players.contains(c->uid())) << c->uid();
  // The 1 is the rules value given to createRoom, carried through the lobby into the game node.
  EXPECT_EQ(node.value["data"]["matchInitData"]["rules"], 1);
  EXPECT_EQ(node.value["data"]["order"].size(), 3u);
}

TEST_F(OnlineMatchmakingTest, AViewerTheAdminExcludesMakesTheStartFail) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  const std::string roomID = createRoom(ann, 0, 4);
  join(bob, roomID);
  join(cid, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 3));
  ASSERT_TRUE(stepUntil([&] { return find<StartRequest>(ann) && find<StartRequest>(ann)->canRequest == 1; }));
  stepFrames(3);  // the grid places the portraits

  // Tapping a guest's portrait takes that guest off the admin's list without removing them from
  // the room.
  tap(ann, *lobby(ann)->portraitOf(cid.uid()));
  stepFrames(4);
  ASSERT_FALSE(lobby(ann)->portraitOf(cid.uid())->listed);
  ASSERT_TRUE(tapWhenThere<StartRequest>(ann));
  // Still three portraits: the excluded viewer stays in the lobby and sees the confirmations too.
  ASSERT_TRUE(confirmationsAsked(bob, 3));
  ASSERT_TRUE(lobbyStatus(cid, room_status::kConfirmations, 3));
  // The extra frames give an Accept control time to appear, so that its absence means something.
  // The same pause is used in the next test.
  stepFrames(5);
  EXPECT_EQ(find<Accept>(cid), nullptr);
  EXPECT_FALSE(lobby(cid)->portraitOf(cid.uid())->listed);

  // Bob is the one guest still listed, so his answer completes the confirmations.
  ASSERT_TRUE(tapWhenThere<Accept>(bob));
  // Two are seated but three are in the room: the admin is told and the room waits again.
  ASSERT_TRUE(stepUntil([&] { return shownPopupText(ann).find("Match Request Failed") != std::string::npos; }));
  EXPECT_NE(shownPopupText(ann).find("Error|"), std::string::npos);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 3));
  // The failed start leaves the admin in the lobby, not on the game screen.
  EXPECT_TRUE(on(ann, kOnlineMatchmakingScreen));
}

TEST_F(OnlineMatchmakingTest, AViewerWhoEntersDuringConfirmationsGetsNoAcceptControl) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  const std::string roomID = createRoom(ann, 0, 4);
  join(bob, roomID);
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  ASSERT_TRUE(tapWhenThere<StartRequest>(ann));
  ASSERT_TRUE(confirmationsAsked(bob, 2));

  // Cid arrives after the request went out, so the room grows to three portraits while the list of
  // those asked stays as it was.
  join(cid, roomID);
  ASSERT_TRUE(lobbyStatus(cid, room_status::kConfirmations, 3));
  stepFrames(5);
  EXPECT_FALSE(lobby(cid)->portraitOf(cid.uid())->listed);
  EXPECT_EQ(find<Accept>(cid), nullptr);
  // Unlike a listed guest, a late arrival cannot call off the start either.
  EXPECT_EQ(find<Refuse>(cid), nullptr);
  // The late arrival's client still learns who was asked: Bob shows as listed there.
  EXPECT_TRUE(lobby(cid)->portraitOf(bob.uid())->listed);
}

TEST_F(OnlineMatchmakingTest, WhenTheAdminLeavesTheNextViewerGetsTheControls) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann, 0, 4);
  join(bob, roomID);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));
  // A guest has no start control, so finding one on Bob later proves that the role has passed to
  // him.
  EXPECT_EQ(find<StartRequest>(bob), nullptr);

  ASSERT_TRUE(stepUntil([&] { return find<Dominoes_Online_Matchmaking_Exit>(ann) != nullptr; }));
  stepFrames(40);  // the arrow slides in
  tap(ann, *find<Dominoes_Online_Matchmaking_Exit>(ann));
  ASSERT_TRUE(stepUntil([&] { return on(ann, screens::kOnline); }));
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 1));
  // The portrait count can drop before the new admin is known, so both the role and its control
  // are waited for.
  ASSERT_TRUE(stepUntil([&] { return lobby(bob)->admin == bob.uid() && find<StartRequest>(bob) != nullptr; }));
  EXPECT_TRUE(lobby(bob)->portraitOf(bob.uid())->admin);
  // Bob is now alone, and the control is held back just as it is for an admin in a new room.
  EXPECT_EQ(find<StartRequest>(bob)->canRequest, 0);
}

TEST_F(OnlineMatchmakingTest, ARemovedRoomShowsRoomNotExistsAndGoesBackOnline) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  const std::string roomID = createRoom(ann, 0, 4);
  join(bob, roomID);
  ASSERT_TRUE(lobbyStatus(bob, room_status::kWaiting, 2));

  // The room is removed by a direct server call, not through Ann's lobby, so Bob's client has to
  // find out for itself.
  const AsyncEvent removed = callFunction(ann, "onlineRoom_remove", {{"roomID", roomID}});
  ASSERT_EQ(removed.httpStatus, 200) << removed.body;
  ASSERT_TRUE(stepUntil([&] { return on(bob, screens::kOnline); }));
  stepFrames(3);
  EXPECT_NE(shownPopupText(bob).find("Error|Room Not Exists"), std::string::npos) << shownPopupText(bob);
}

TEST_F(OnlineMatchmakingTest, PortraitsFillTheGridInArrivalOrderAndShowThePublicRecords) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  TestClient& cid = player("Cid");
  // Art is registered for Ann and Cid alone, since theirs are the two lobbies whose portraits must
  // finish loading below.
  for (TestClient* c : {&ann, &cid}) Art_registerAll(*c->game);
  // Ann is an adult; Cid has no profile file, so is taken for 15.
  KeyValueMap profile;
  profile.set("age", 30);
  profile.set("nickname", std::string("Ann"));
  // Saved before Ann enters the lobby, so that her age is on file when the portraits decide what
  // she may see.
  ASSERT_TRUE(saveProtected(ann.game->files(), profile_files::kProfile, profile, ann.game->setting("file_key")));
  const std::string upload = base() + "/storage/no-such-photo.png";
  // Bob's public record must hold the photo before he joins, so the portraits made for him can
  // pick it up.
  ASSERT_EQ(replyTo(bob, bob.db().write(bob.db().mainInstance(), bob.record() + "/photo", upload)).status,
            AsyncStatus::Completed);
  const std::string roomID = createRoom(ann, 0, 4);
  join(bob, roomID);
  // Ann must see Bob before Cid joins; otherwise the two could reach her together and the order
  // checked below would not be certain.
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 2));
  join(cid, roomID);
  ASSERT_TRUE(lobbyStatus(cid, room_status::kWaiting, 3));
  ASSERT_TRUE(lobbyStatus(ann, room_status::kWaiting, 3));
  const auto allLoaded = [&](TestClient& c) {
    const auto all = lobby(c)->lobbyPortraits();
    return std::all_of(all.begin(), all.end(), [](auto* p) { return p->loaded() && !p->nickname().empty(); });
  };
  // Portraits exist before their records and pictures arrive, so names and badges are read only
  // after this wait.
  ASSERT_TRUE(stepUntil([&] { return allLoaded(cid) && allLoaded(ann); }));

  // The admin saw them come one by one: the grid holds them in that order.
  const auto all = lobby(ann)->lobbyPortraits();
  ASSERT_EQ(all.size(), 3u);
  const double centre = ann.game->roomWidth() / 2.0;
  const std::vector<std::string> names{"Ann", "Bob", "Cid"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Columns are 220 apart around the middle: in a room 1000 wide the three would stand at 280,
    // 500 and 720.
    EXPECT_DOUBLE_EQ(all[i]->x, centre - 220 + 220 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(all[i]->y, 735);
    EXPECT_EQ(all[i]->nickname(), names[i]);
    // Ann made the room, so the first portrait alone carries the admin mark.
    EXPECT_EQ(all[i]->admin, i == 0) << names[i];
  }
  // The adult may see the upload; the player taken for 15 is not shown it.
  const auto badgeOf = [&](TestClient& viewer, TestClient& shown) {
    // The cast is unchecked and relies on the lobby's portraits being viewers. The badge may be
    // null, hence the check before its fields are read.
    return static_cast<Dominoes_Online_Matchmaking_viewer*>(lobby(viewer)->portraitOf(shown.uid()))->badge();
  };
  ASSERT_NE(badgeOf(ann, bob), nullptr);
  EXPECT_EQ(badgeOf(ann, bob)->photo, upload);
  EXPECT_FALSE(badgeOf(ann, bob)->withholdUploads);
  // The same portrait subject gives opposite answers in the two lobbies, so withholding depends on
  // who is looking, not on whose photo it is.
  EXPECT_TRUE(badgeOf(cid, bob)->withholdUploads);
}

TEST_F(OnlineMatchmakingTest, UnderAutoplayTheGuestsAcceptAndTheFullRoomStarts) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  // Added before the room is made, so it is present from the first lobby step. The test itself
  // taps nothing: the second arrival fills the room, which sends the request, and Bob's Accept has
  // to come from autoplay.
  for (TestClient* c : {&ann, &bob}) c->game->create<OnlineMatchmaking_autoplay>(0, 0);
  const std::string roomID = createRoom(ann, 2, 2);
  join(bob, roomID);
  ASSERT_TRUE(stepUntil([&] { return on(ann, room_screens::kOnlineGame) && on(bob, room_screens::kOnlineGame); }));
}

}  // namespace
}  // namespace qv::game
