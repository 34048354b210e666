// Waiting for opponents during a CPU game, against one embedded server: a player who takes the
// offer at the rule choice keeps a room open through the stage list and the CPU table, and is
// taken to that room's lobby when another player enters it. Driven through taps; the other
// player enters as `--start online:join:CODE` does.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/net/json_reader.h"
#include "engine/testing/test_http_server.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_matchmaking_waiting.h"
#include "game/online/dominoes_online_matchmaking_waiting_popup.h"
#include "game/online/dominoes_online_matchmaking_waiting_popup_found.h"
#include "game/online/dominoes_online_matchmaking_waiting_request.h"
#include "game/online/online_matchmaking_start.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/retry_pause.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/dominoes_vscpu_rules.h"
#include "game/vscpu/dominoes_vscpu_stage.h"
#include "tests/room_player_test.h"

namespace qv::game {
namespace {

using nlohmann::json;
using Waiting = Dominoes_Online_Matchmaking_waiting;
using Offer = Dominoes_Online_Matchmaking_waiting_popup_jump;
using Found = Dominoes_Online_Matchmaking_waiting_popup_found;
using Lobby = Dominoes_Online_Matchmaking_controller;

class OnlineWaitingTest : public RoomPlayerTest {
 protected:
  // A player with a profile (and, when signed in, its nickname published), on the main menu.
  TestClient& player(const std::string& name, json settings = json::object(), bool signedIn = true) {
    TestClient& c = roomClient(name, "", std::move(settings));
    Game& game = *c.game;
    {
      Game::Scope scope(game);
      Art_registerAll(game);
      Translator_init();
      KeyValueMap profile;
      profile.set("nickname", name);
      EXPECT_TRUE(saveProtected(game.files(), "myProfile.data", profile, game.setting("file_key")));
    }
    if (signedIn) {
      signIn(c);
      const AsyncEvent wrote = replyTo(c, c.db().write(c.db().mainInstance(), c.record() + "/nickname", name));
      EXPECT_EQ(wrote.status, AsyncStatus::Completed) << wrote.body;
    }
    game.gotoScreen(screens::kMainMenu);
    stepFrames(2);
    return c;
  }

  // A pop-up of kind T once it has slid into the middle.
  template <class T>
  T* shownPopup(TestClient& c) {
    T* popup = nullptr;
    EXPECT_TRUE(stepUntil([&] {
      popup = find<T>(c);
      return popup && !popup->paused && std::abs(popup->x - popup->goX) < 1 && std::abs(popup->y - popup->goY) < 1;
    }));
    return popup;
  }

  // The rule choice's button for `rules` pressed: the stage list with the offer over it.
  Offer* pickRules(TestClient& c, int rules) {
    c.game->gotoScreen(screens::kChooseRules);
    stepFrames(2);
    Dominoes_vsCPU_rules* button = nullptr;
    c.game->world().each<Dominoes_vsCPU_rules>([&](Dominoes_vsCPU_rules& b) {
      if (b.rules == rules) button = &b;
    });
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    tap(c, *button);
    EXPECT_TRUE(stepUntil([&] { return on(c, screens::kStageList); }));
    return shownPopup<Offer>(c);
  }

  // Takes the offer: the waiting entity once its first poll has reported the player in the room.
  Waiting* becomeVisible(TestClient& c, int rules) {
    Offer* offer = pickRules(c, rules);
    if (!offer) return nullptr;
    tapGui(c, offer->x + 90, offer->button_y);
    EXPECT_TRUE(stepUntil([&] {
      const Waiting* w = find<Waiting>(c);
      return w && w->viewers.contains(c.uid());
    }));
    return find<Waiting>(c);
  }

  void playStage(TestClient& c, int stage) {
    Dominoes_vsCPU_stage* button = nullptr;
    c.game->world().each<Dominoes_vsCPU_stage>([&](Dominoes_vsCPU_stage& b) {
      if (b.stage == stage) button = &b;
    });
    ASSERT_NE(button, nullptr);
    tap(c, *button);
    ASSERT_TRUE(stepUntil([&] { return on(c, screens::kVsCpuGame) && find<Dominoes_controller>(c); }));
  }

  // As `--start online:join:CODE`: the guest's lobby of that room.
  void join(TestClient& guest, const std::string& roomID) {
    auto start = guest.game->create<OnlineMatchmaking_start>(0, 0);
    start->roomID = roomID;
    ASSERT_TRUE(stepUntil([&] { return on(guest, screens::kOnlineMatchmaking) && find<Lobby>(guest); }));
  }
};

struct WaitingPlace {
  const char* name;
  bool atTheTable;  // else on the stage list
};

class WaitingFound : public OnlineWaitingTest, public ::testing::WithParamInterface<WaitingPlace> {};

TEST_P(WaitingFound, AnotherPlayerEnteringTheRoomTakesTheWaitingPlayerToItsLobbyAsAdmin) {
  TestClient& ann = player("Ann");
  TestClient& bob = player("Bob");
  Waiting* waiting = becomeVisible(ann, 2);
  ASSERT_NE(waiting, nullptr);
  const std::string roomID = waiting->roomID;
  ASSERT_EQ(roomID.size(), 5u);
  EXPECT_EQ(waiting->matchInitData, (json{{"rules", 2}, {"maxPlayers", 4}}));
  EXPECT_EQ(waiting->admin, ann.uid());
  if (GetParam().atTheTable) {
    playStage(ann, 1);
    waiting = find<Waiting>(ann);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->x, 0);
    EXPECT_EQ(waiting->y, find<Dominoes_controller>(ann)->bottom_playersInfo + Waiting::kBelowSeats);
  }
  const char* waitingScreen = GetParam().atTheTable ? screens::kVsCpuGame : screens::kStageList;

  // The player's own arrival, reported again by every poll, is nobody joining.
  stepFrames(3 * OnlineRooms_controller::kViewerDelayFrames);
  EXPECT_TRUE(on(ann, waitingScreen));
  EXPECT_EQ(find<Found>(ann), nullptr);

  join(bob, roomID);
  ASSERT_TRUE(stepUntil([&] { return on(ann, screens::kOnlineMatchmaking); }));
  const Found* found = find<Found>(ann);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->title, "Online Game!");
  {
    Game::Scope scope(*ann.game);
    EXPECT_EQ(found->text, Trans("online_playerFoundYou"));
  }
  ASSERT_TRUE(stepUntil([&] {
    const Lobby* lobby = find<Lobby>(ann);
    return lobby && lobby->viewers.size() == 2 && !lobby->admin.empty();
  }));
  EXPECT_EQ(find<Lobby>(ann)->roomID, roomID);
  EXPECT_EQ(find<Lobby>(ann)->admin, ann.uid());
  EXPECT_EQ(find<Waiting>(ann), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Places, WaitingFound,
                         ::testing::Values(WaitingPlace{"OnTheStageList", false}, WaitingPlace{"AtTheCpuTable", true}),
                         [](const auto& place) { return std::string(place.param.name); });

TEST_F(OnlineWaitingTest, LeavingTheStageListForTheMainMenuEndsTheWaitingOneFrameAfter) {
  TestClient& ann = player("Ann");
  ASSERT_NE(becomeVisible(ann, 0), nullptr);
  ann.game->gotoScreen(screens::kMainMenu);
  ASSERT_TRUE(stepUntil([&] { return on(ann, screens::kMainMenu); }));
  EXPECT_NE(find<Waiting>(ann), nullptr);
  stepFrames(1);
  EXPECT_EQ(find<Waiting>(ann), nullptr);
}

TEST_F(OnlineWaitingTest, APressOnTheIconAtTheCpuTableMakesTheOfferAgainForASecondRoom) {
  TestClient& ann = player("Ann");
  Waiting* first = becomeVisible(ann, 1);
  ASSERT_NE(first, nullptr);
  const std::string firstRoom = first->roomID;
  playStage(ann, 1);
  first = find<Waiting>(ann);
  ASSERT_NE(first, nullptr);
  // The icon hangs right of its place, its middle at the place's height.
  const SpriteInfo* icon = ann.game->canvas().spriteInfo(first->sprite);
  ASSERT_NE(icon, nullptr);
  const double middle = first->x + Waiting::kEdgeMargin + (icon->width / 2.0 - icon->originX) * first->xscale;
  tapGui(ann, middle, first->y);
  Offer* again = shownPopup<Offer>(ann);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->roomID, firstRoom);
  EXPECT_EQ(again->rules, 1);

  tapGui(ann, again->x + 90, again->button_y);
  std::vector<Waiting*> all;
  ASSERT_TRUE(stepUntil([&] {
    all.clear();
    ann.game->world().each<Waiting>([&](Waiting& w) { all.push_back(&w); });
    return all.size() == 2 && all[1]->viewers.contains(ann.uid());
  }));
  EXPECT_NE(all[1]->roomID, firstRoom);
  EXPECT_EQ(all[1]->matchInitData.value("rules", -1), 1);
  // Each polls its own room only: the first stays in its own.
  EXPECT_EQ(all[0]->roomID, firstRoom);
  EXPECT_EQ(all[0]->viewers.size(), 1u);
}

// A room service that refuses every call and notes when each came, in the test's frames.
class RefusingRooms {
 public:
  RefusingRooms()
      : server_([this](const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& connection) {
          {
            std::lock_guard lock(mutex_);
            calls_.push_back(readJson(request.body).value.value_or(json()));
          }
          connection.sendReply(500, R"({"error":"internal"})", {{"Content-Type", "application/json"}});
        }) {}

  std::string url() const { return server_.url(""); }
  std::vector<json> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::vector<json> calls_;
  qv::testing::TestHttpServer server_;
};

// A room service that answers every poll with an empty room and counts the polls per room.
class EmptyRooms {
 public:
  EmptyRooms()
      : server_([this](const qv::testing::ReceivedRequest& request, qv::testing::TestConnection& connection) {
          const std::string roomID = readJson(request.body).value.value_or(json()).value("roomID", "");
          {
            std::lock_guard lock(mutex_);
            ++polls_[roomID];
          }
          const json reply{{"event", "OnlineRoom_viewer"}, {"roomID", roomID}, {"onlineRoom", {{"viewers", json::object()}}}};
          connection.sendReply(200, reply.dump(), {{"Content-Type", "application/json"}});
        }) {}

  std::string url() const { return server_.url(""); }
  int polls(const std::string& roomID) {
    std::lock_guard lock(mutex_);
    return polls_[roomID];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> polls_;
  qv::testing::TestHttpServer server_;
};

TEST_F(OnlineWaitingTest, TwoWaitingRoomsAreEachPolledOnlyByTheirOwnWaiting) {
  EmptyRooms rooms;
  TestClient& ann = player("Ann", {{"rooms_url", rooms.url()}}, false);
  ann.game->gotoScreen(screens::kStageList);
  stepFrames(2);
  const std::vector<std::string> roomIDs{"AAAAA", "BBBBB"};
  {
    Game::Scope scope(*ann.game);
    for (const std::string& roomID : roomIDs) {
      auto intent = ann.game->create<OnlineRooms_intent>(0, 0);
      intent->roomID = roomID;
      ann.game->create<Waiting>(0, 0);
      intent->destroy();
    }
  }
  constexpr int kFrames = 10 * OnlineRooms_controller::kViewerDelayFrames;
  stepFrames(kFrames);
  for (const std::string& roomID : roomIDs) {
    // One poll at the start, then one per pause after each reply.
    EXPECT_GE(rooms.polls(roomID), 5) << roomID;
    EXPECT_LE(rooms.polls(roomID), kFrames / OnlineRooms_controller::kViewerDelayFrames + 1) << roomID;
  }
}

TEST_F(OnlineWaitingTest, AFailingCreateIsSentAgainWithoutThePlayerLimitAfterGrowingPauses) {
  RefusingRooms rooms;
  TestClient& ann = player("Ann", {{"rooms_url", rooms.url()}}, false);
  Offer* offer = pickRules(ann, 2);
  ASSERT_NE(offer, nullptr);
  tapGui(ann, offer->x + 90, offer->button_y);

  constexpr std::size_t kCalls = 5;
  std::vector<int> arrivals;
  for (int frame = 0; frame < kMaxFrames && arrivals.size() < kCalls; ++frame) {
    stepFrames(1);
    while (arrivals.size() < rooms.calls().size()) arrivals.push_back(frame);
  }
  ASSERT_EQ(arrivals.size(), kCalls);
  const std::vector<json> calls = rooms.calls();
  EXPECT_EQ(calls[0]["matchInitData"], (json{{"rules", 2}, {"maxPlayers", 4}}));
  for (std::size_t i = 1; i < kCalls; ++i) {
    EXPECT_EQ(calls[i]["matchInitData"], (json{{"rules", 2}})) << i;
    EXPECT_EQ(calls[i]["name"], "Ann") << i;
  }
  // Between two creates at least the retry pause, which doubles from a second up to ten; none at once.
  int pause = RetryPause::kFirstFrames;
  for (std::size_t i = 1; i < kCalls; ++i) {
    EXPECT_GE(arrivals[i] - arrivals[i - 1], pause) << "retry " << i;
    pause = std::min(2 * pause, RetryPause::kMaxFrames);
  }
  EXPECT_EQ(find<Waiting>(ann), nullptr);
  EXPECT_NE(find<Dominoes_Online_Matchmaking_waiting_request>(ann), nullptr);

  // The retries end with the CPU screens.
  ann.game->gotoScreen(screens::kMainMenu);
  stepFrames(2);
  EXPECT_EQ(find<Dominoes_Online_Matchmaking_waiting_request>(ann), nullptr);
}

}  // namespace
}  // namespace qv::game
