// Online games between several clients in one process against one embedded server on a clock
// the test moves (at the game's pace, 1000 ms every 30 frames, in the tests of silence), each
// client its own game with its own data folder and signed-in player. They meet in the lobby as the command line's start does and play
// through the input a player uses: the autoplay drags tiles and confirms pop-ups, the leave
// control is tapped.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game.h"
#include "engine/testing/online_test_support.h"
#include "game/art/art_kit.h"
#include "game/history/history_file.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/match/match_autoplay.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/online/dominoes_online_game_controller.h"
#include "game/online/dominoes_online_game_exit.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/game_chat_bubble.h"
#include "game/online/online_chat_button.h"
#include "game/online/online_chat_controller.h"
#include "game/online/online_game_return.h"
#include "game/online/online_game_seat.h"
#include "game/online/online_matchmaking_autoplay.h"
#include "game/online/online_matchmaking_start.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/online/room_screens.h"
#include "game/rules/json_text.h"
#include "game/screens/client_screens.h"
#include "game/table/game_vizual_one.h"
#include "game/ui/popup_ok.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

using nlohmann::json;
using qv::testing::TestClient;
using GameController = Dominoes_Online_Game_controller;

constexpr int kFramesPerSecond = 30;

class OnlineGameTest : public qv::testing::OnlineTest {
 protected:
  // A signed-in player with a public nickname, on the `Online` screen.
  TestClient& player(const std::string& name) {
    TestClient& c = addClient(name);
    // The table's pictures: the tiles, the seats and the leave control have their sizes.
    Art_registerAll(*c.game);
    addClientScreens(*c.game);
    {
      Game::Scope scope(*c.game);
      OnlineRooms_TokenListener_ensure(*c.game);
    }
    signIn(c);
    const AsyncEvent wrote = replyTo(c, c.db().write(c.db().mainInstance(), c.record() + "/nickname", name));
    EXPECT_EQ(wrote.status, AsyncStatus::Completed) << wrote.body;
    c.game->gotoScreen(screens::kOnline);
    return c;
  }

  static void autoplay(TestClient& c) {
    c.game->create<Match_autoplay>(0, 0);
    c.game->create<OnlineMatchmaking_autoplay>(0, 0);
  }

  static bool on(TestClient& c, const char* screen) { return c.game->screen().name == screen; }
  static GameController* controllerOf(TestClient& c) {
    return on(c, room_screens::kOnlineGame) ? c.game->world().find<GameController>().get() : nullptr;
  }
  static Dominoes_controller* matchOf(TestClient& c) {
    return on(c, room_screens::kOnlineGame) ? c.game->world().find<Dominoes_controller>().get() : nullptr;
  }
  static Dominoes_Online_Matchmaking_controller* lobbyOf(TestClient& c) {
    return on(c, kOnlineMatchmakingScreen) ? c.game->world().find<Dominoes_Online_Matchmaking_controller>().get()
                                           : nullptr;
  }

  // One frame of every stepping client. The server's time moves 1 ms a frame, enough to tell
  // each written document by its time; in the tests of silence it keeps the game's pace of
  // 1000 ms every 30 frames, and the frames leave the network more time, so that a reply's delay
  // stays small beside the presence limits.
  void frame() {
    for (auto& client : clients_) {
      if (!silent_.contains(client.get())) client->game->step();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(atGamePace_ ? 4 : 1));
    if (!atGamePace_) {
      advanceServerClock(1);
      return;
    }
    const std::int64_t before = frames_ * 1000 / kFramesPerSecond;
    ++frames_;
    advanceServerClock(frames_ * 1000 / kFramesPerSecond - before);
  }
  // Presence is judged on the server's time: only the tests of silence give it the game's pace,
  // so that elsewhere a slow reply on a busy machine never looks like silence.
  void moveTheClockAtGamePace() { atGamePace_ = true; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool play(const std::function<bool()>& done, int maxFrames = kMaxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Frames until `done` holds, or -1.
  int framesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      frame();
    }
    return done() ? maxFrames : -1;
  }
  void silence(TestClient& c) { silent_.insert(&c); }

  // Players in a started game of `rules`: the first makes the room, the others join it, the
  // guests accept, and every client reaches the table with the first document applied.
  std::vector<TestClient*> seated(const std::vector<std::string>& names, int rules, bool withAutoplay) {
    std::vector<TestClient*> all;
    for (const std::string& name : names) all.push_back(&player(name));
    for (TestClient* c : all) autoplayLobby(*c, withAutoplay);
    auto start = all[0]->game->create<OnlineMatchmaking_start>(0, 0);
    start->createRoom = true;
    start->rules = rules;
    start->maxPlayers = static_cast<int>(names.size());
    EXPECT_TRUE(play([&] { return lobbyOf(*all[0]) && !lobbyOf(*all[0])->roomID.empty(); }));
    const std::string roomID = lobbyOf(*all[0]) ? lobbyOf(*all[0])->roomID : "";
    for (std::size_t i = 1; i < all.size(); ++i) {
      auto join = all[i]->game->create<OnlineMatchmaking_start>(0, 0);
      join->roomID = roomID;
      EXPECT_TRUE(play([&] { return lobbyOf(*all[i]) && !lobbyOf(*all[i])->status.empty(); }));
    }
    const bool atTheTable = play([&] {
      return std::all_of(all.begin(), all.end(), [](TestClient* c) { return matchOf(*c) && !controllerOf(*c)->players_order.empty(); });
    });
    if (atTheTable) return all;
    ADD_FAILURE() << "every client reaches the table: " << [&] {
      std::string seen;
      for (TestClient* c : all) {
        seen += c->game->screen().name + (lobbyOf(*c) ? ":" + lobbyOf(*c)->status + "/" + std::to_string(lobbyOf(*c)->viewers.size()) : std::string()) + " ";
      }
      return seen;
    }();
    return {};
  }

  // The lobby's guests accept under the lobby's autoplay; the match's autoplay comes only with
  // `withMatch`.
  static void autoplayLobby(TestClient& c, bool withMatch) {
    c.game->create<OnlineMatchmaking_autoplay>(0, 0);
    if (withMatch) c.game->create<Match_autoplay>(0, 0);
  }

  // The players the client's table counts, -1 off the table.
  static int playersSeenBy(TestClient& c) {
    const GameController* game = controllerOf(c);
    return game ? static_cast<int>(game->players.size()) : -1;
  }
  static std::string shownPopups(TestClient& c) {
    std::string text = c.game->screen().name + ":";
    c.game->world().each<Popup_system>([&](Popup_system& p) { text += p.title + "|" + p.text + ";"; });
    return text + " ";
  }

  static TestClient* holderOf(const std::vector<TestClient*>& all) {
    for (TestClient* c : all)
      if (controllerOf(*c) && controllerOf(*c)->myTurn()) return c;
    return nullptr;
  }

  static std::string documentOf(TestClient& c) {
    Dominoes_controller* m = matchOf(c);
    return m ? rules::Json_text(m->currentDocument()) : "";
  }

  // Whether a seated player's read of the game node is refused: the node is gone (while it
  // is there, every player the game seated may read it).
  bool nodeGone(TestClient& reader, const std::string& roomID) {
    const AsyncEvent read = replyTo(reader, reader.db().read(reader.db().gamesInstance(), roomID));
    return read.status == AsyncStatus::Failed && read.httpStatus == 401;
  }

  static bool sentCall(TestClient& c, const std::string& function) {
    return std::any_of(c.log->events.begin(), c.log->events.end(), [&](const AsyncEvent& e) {
      return e.kind == AsyncKind::Http && e.url.ends_with("/" + function);
    });
  }

  static int count(TestClient& c, const std::function<bool(Entity&)>& which) {
    int n = 0;
    c.game->world().walk([&](Entity& e) { n += which(e) ? 1 : 0; });
    return n;
  }

  // Taps the leave control once it has slid in, and waits for its screen to go.
  void tapLeave(TestClient& c) {
    auto exit = c.game->world().find<Dominoes_Online_Game_exit>();
    ASSERT_TRUE(exit);
    ASSERT_TRUE(play([&] { return exit && exit->x > -1; }));
    const Rect box = exit->boundingBox();
    c.game->script().tap(box.x + box.w * 3 / 4, box.y + box.h / 2);
    ASSERT_TRUE(play([&] { return on(c, screens::kOnline); }));
  }

  std::set<TestClient*> silent_;
  std::int64_t frames_ = 0;
  bool atGamePace_ = false;
};

struct MatchCase {
  const char* name;
  int rules;
  std::vector<std::string> players;
};

// Each rule set from the lobby to the winner pop-up; the pop-up's confirmation on the turn
// holder's client then opens the rematch, which takes everyone to the new lobby.
TEST_F(OnlineGameTest, AWholeMatchOfEachRuleSetEndsOnOneDocumentAndTheRematchGathersEveryone) {
  const MatchCase cases[] = {
      {"Draw, two players", 0, {"Ann", "Bob"}},
      {"Block, two players", 1, {"Cat", "Dan"}},
      {"All Fives, two players", 2, {"Eve", "Fay"}},
      {"Draw, four players", 0, {"Gil", "Hal", "Ivy", "Jon"}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TestClient*> all = seated(c.players, c.rules, true);
    ASSERT_FALSE(all.empty());
    const std::string firstRoom = controllerOf(*all[0])->roomID;
    ASSERT_TRUE(play([&] {
      return std::all_of(all.begin(), all.end(),
                         [](TestClient* p) { return p->game->world().exists<Popup_Dominoes_winner>(); });
    }, 60000));
    const std::string finalDocument = documentOf(*all[0]);
    const std::string winner = all[0]->game->world().find<Popup_Dominoes_winner>()->uid;
    for (TestClient* p : all) {
      EXPECT_EQ(documentOf(*p), finalDocument);
      EXPECT_TRUE(p->game->world().find<Popup_Dominoes_winner>()->imOnline);
    }
    TestClient* holder = holderOf(all);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(play([&] {
      return std::all_of(all.begin(), all.end(), [&](TestClient* p) {
        return lobbyOf(*p) && lobbyOf(*p)->roomID != firstRoom && !lobbyOf(*p)->admin.empty();
      });
    }));
    const std::string newRoom = lobbyOf(*all[0])->roomID;
    for (TestClient* p : all) {
      EXPECT_EQ(lobbyOf(*p)->roomID, newRoom);
      EXPECT_EQ(lobbyOf(*p)->admin, holder->uid()) << "the rematch's maker is its admin";
    }
    std::vector<std::string> uids;
    for (TestClient* p : all) uids.push_back(p->uid());
    for (TestClient* p : all) removeClient(*p);
    // Every player finds the match in the history after starting again, with the same winner.
    for (std::size_t i = 0; i < c.players.size(); ++i) {
      const std::string& name = c.players[i];
      TestClient& again = addClient(name);
      const history::MatchHistory kept = history::History_load(again.game->files());
      ASSERT_EQ(kept.matches.size(), 1u) << name;
      const history::MatchRecord& match = kept.matches[0];
      EXPECT_EQ(match.room, firstRoom);
      EXPECT_EQ(match.rules, static_cast<rules::Rules>(c.rules));
      ASSERT_GE(match.winnerSeat, 0);
      EXPECT_EQ(match.seats[static_cast<std::size_t>(match.winnerSeat)].uid, winner);
      ASSERT_GE(match.localSeat, 0);
      EXPECT_EQ(match.seats[static_cast<std::size_t>(match.localSeat)].uid, uids[i]);
      EXPECT_EQ(match.localWon(), uids[i] == winner);
      removeClient(again);
    }
  }
}

TEST_F(OnlineGameTest, AMoveIsAppliedOnceByItsMakerAndOnceByTheOtherClient) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 1, false);
  ASSERT_FALSE(all.empty());
  TestClient* mover = holderOf(all);
  ASSERT_NE(mover, nullptr);
  TestClient* other = mover == all[0] ? all[1] : all[0];
  mover->game->create<Match_autoplay>(0, 0);
  const auto minusSigns = [](TestClient& c) {
    return count(c, [](Entity& e) { return dynamic_cast<Game_oneMinus*>(&e) != nullptr; });
  };
  // Every application of the move puts a minus sign at the mover's seat: count the signs that
  // come, until the other client has applied the move and the maker's echo is long back.
  int shownByMover = 0, shownByOther = 0, lastMover = 0, lastOther = 0;
  const auto countNewSigns = [&] {
    const int m = minusSigns(*mover), o = minusSigns(*other);
    shownByMover += std::max(0, m - lastMover);
    shownByOther += std::max(0, o - lastOther);
    lastMover = m;
    lastOther = o;
  };
  ASSERT_TRUE(play([&] {
    countNewSigns();
    return shownByOther > 0;
  }));
  for (int i = 0; i < 90; ++i) {
    frame();
    countNewSigns();
  }
  EXPECT_EQ(shownByMover, 1);
  EXPECT_EQ(shownByOther, 1);
  EXPECT_EQ(documentOf(*mover), documentOf(*other));
  EXPECT_TRUE(controllerOf(*other)->myTurn());
}

TEST_F(OnlineGameTest, ATurnThatRunsOutPassesOnThe376thFrameAndAgainEvery60Frames) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 0, false);
  ASSERT_FALSE(all.empty());
  TestClient* holder = holderOf(all);
  ASSERT_NE(holder, nullptr);
  GameController* game = controllerOf(*holder);
  // The clock restarted when the document arrived, and has been drawn since.
  const int drawnSoFar = game->clockPasses / 2;
  const int nearTheEnd = framesUntil([&] { return game->clockPasses / 2 >= 370; }, 500);
  // The server goes before the pass: it cannot reach the node, so the turn stays and the pass
  // repeats.
  server_.reset();
  const int untilPass = framesUntil([&] { return !game->iCanMove; }, 500);
  EXPECT_EQ(drawnSoFar + nearTheEnd + untilPass, 376 + 1) << "the pass comes the frame after the 376th";
  std::vector<int> repeats;
  int frame = 0;
  int last = holder->game->world().find<GameController>()->timerLeft(OnlineRooms_game::kTurnRepeatTimer);
  for (; frame < 200; ++frame) {
    this->frame();
    const int left = game->timerLeft(OnlineRooms_game::kTurnRepeatTimer);
    if (left > last) repeats.push_back(frame);
    last = left;
  }
  ASSERT_GE(repeats.size(), 2u);
  EXPECT_EQ(repeats[1] - repeats[0], 60);
  EXPECT_TRUE(game->myTurn());
}

// The turn holder's clock runs out after it wrote its move and before the echo came: the move
// answered the turn, and no pass of the node as it stood before the move may follow it.
TEST_F(OnlineGameTest, AMoveWrittenBeforeTheTurnRanOutIsNotPassedAgain) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 1, false);
  ASSERT_FALSE(all.empty());
  TestClient* mover = holderOf(all);
  ASSERT_NE(mover, nullptr);
  TestClient* other = mover == all[0] ? all[1] : all[0];
  GameController* game = controllerOf(*mover);
  mover->game->create<Match_autoplay>(0, 0);
  bool clockRanOutBeforeTheEcho = false;
  bool passed = false;
  ASSERT_TRUE(play([&] {
    passed = passed || game->timerActive(OnlineRooms_game::kTurnRepeatTimer);
    if (!clockRanOutBeforeTheEcho && !matchOf(*mover)->itsMyTurn() && game->myTurn()) {
      // The move is on its way and the node still gives the mover the turn.
      clockRanOutBeforeTheEcho = true;
      game->limit_ms_moveTime = 0;
    }
    return controllerOf(*other)->myTurn() && !game->myTurn();
  }, 3000));
  EXPECT_TRUE(clockRanOutBeforeTheEcho);
  EXPECT_FALSE(passed) << "a turn answered by a move does not run out";
  EXPECT_EQ(documentOf(*mover), documentOf(*other));
}

// A client whose view of the turn holder is stale (a delivery it never got) passes a turn that is
// not its own; the database refuses it, and the client reads the node again instead of passing
// for ever.
TEST_F(OnlineGameTest, ARefusedPassLeadsTheClientBackToTheNodesTurn) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 1, false);
  ASSERT_FALSE(all.empty());
  TestClient* holder = holderOf(all);
  ASSERT_NE(holder, nullptr);
  TestClient* stale = holder == all[0] ? all[1] : all[0];
  GameController* game = controllerOf(*stale);
  // Its listener is down (as while it opens again) and it last read its own turn.
  {
    Game::Scope scope(*stale->game);
    stale->db().stopListening(game->request_match);
  }
  frames(10);  // deliveries posted before the stop still come
  game->playerTurn = stale->uid();
  game->limit_ms_moveTime = 0;
  ASSERT_TRUE(play([&] { return game->timerActive(OnlineRooms_game::kTurnRepeatTimer); }, 30)) << "it passes";
  EXPECT_TRUE(play([&] { return game->playerTurn == holder->uid(); }, 300)) << "the node's holder is read back";
  EXPECT_FALSE(game->timerActive(OnlineRooms_game::kTurnRepeatTimer));
  EXPECT_TRUE(controllerOf(*holder)->myTurn());
  EXPECT_EQ(documentOf(*stale), documentOf(*holder));
}

// A won match shows its winner pop-up on every table, and the turn the node still names runs
// out on nobody's clock: no pass brings the ended hand back to the tables.
TEST_F(OnlineGameTest, NoTurnRunsOutWhileTheTableShowsTheEndOfTheMatch) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 1, true);
  ASSERT_FALSE(all.empty());
  // The pop-ups stay: each client's autoplay goes as soon as its pop-up comes.
  const auto shown = [&] {
    bool every = true;
    for (TestClient* c : all) {
      if (!c->game->world().exists<Popup_Dominoes_winner>()) {
        every = false;
        continue;
      }
      c->game->world().each<Match_autoplay>([](Match_autoplay& a) { a.destroy(); });
    }
    return every;
  };
  ASSERT_TRUE(play(shown, 60000));
  std::vector<std::optional<double>> times;
  for (TestClient* c : all) times.push_back(controllerOf(*c)->timestamp);
  frames(2 * 376);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(controllerOf(*all[i])->timestamp, times[i]) << "no document came after the winning move";
    EXPECT_EQ(all[i]->game->world().count<Popup_Dominoes_winner>(), 1);
  }
  EXPECT_EQ(documentOf(*all[0]), documentOf(*all[1]));
}

TEST_F(OnlineGameTest, ASilentClientHasItsTurnJumpedAfter10SecondsAndIsDroppedAfter20) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob", "Cid"}, 0, false);
  ASSERT_FALSE(all.empty());
  moveTheClockAtGamePace();
  TestClient* quiet = holderOf(all);
  ASSERT_NE(quiet, nullptr);
  TestClient* watcher = quiet == all[0] ? all[1] : all[0];
  GameController* seen = controllerOf(*watcher);
  for (TestClient* c : all) controllerOf(*c)->limit_ms_moveTime = 60000;  // no turn runs out here
  silence(*quiet);
  // The limits are the lower bounds; on a busy machine the replies take frames of game time, so
  // the upper bounds only say that the jump comes well before the drop and the drop comes at all.
  const int jumped = framesUntil([&] { return seen->playerTurn != quiet->uid(); }, 40 * kFramesPerSecond);
  EXPECT_GT(jumped, 10 * kFramesPerSecond);
  EXPECT_LT(jumped, 18 * kFramesPerSecond);
  const int dropped =
      framesUntil([&] { return !seen->players.contains(quiet->uid()); }, 40 * kFramesPerSecond) + jumped;
  EXPECT_GT(dropped, 20 * kFramesPerSecond);
  EXPECT_LT(dropped, 40 * kFramesPerSecond);
  EXPECT_EQ(seen->players.size(), 2u);
  EXPECT_EQ(watcher->game->world().count<Popup_ok>(), 0) << "two players go on";
}

TEST_F(OnlineGameTest, AClientWhoseOwnPresenceWritesFailAsksToDropNobody) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob", "Cid"}, 0, false);
  ASSERT_FALSE(all.empty());
  moveTheClockAtGamePace();
  TestClient* holder = holderOf(all);
  TestClient* failing = holder == all[2] ? all[1] : all[2];
  // Its writes go to a key it may not write: the server refuses every one.
  controllerOf(*failing)->myTimestamp_ref = controllerOf(*failing)->roomID + "/players/someone-else";
  // The healthy players are slow to judge it, so that its own judgement has time to show.
  for (TestClient* c : all) {
    if (c == failing) continue;
    controllerOf(*c)->limit_ms_jumpTurn = 600000;
    controllerOf(*c)->limit_ms_dropPlayer = 600000;
  }
  frames(30 * kFramesPerSecond);
  EXPECT_FALSE(sentCall(*failing, "onlineRoom_game_dropPlayer"));
  EXPECT_FALSE(sentCall(*failing, "onlineRoom_game_jumpTurn"));
  EXPECT_EQ(controllerOf(*failing)->players.size(), 3u);
}

TEST_F(OnlineGameTest, OneLeaverOfThreeLeavesTwoPlayingWithoutAWin) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob", "Cid"}, 0, false);
  ASSERT_FALSE(all.empty());
  tapLeave(*all[2]);
  ASSERT_TRUE(play([&] { return playersSeenBy(*all[0]) == 2 && playersSeenBy(*all[1]) == 2; }))
      << shownPopups(*all[0]) << shownPopups(*all[1]);
  frames(30);
  for (TestClient* c : {all[0], all[1]}) {
    EXPECT_TRUE(on(*c, room_screens::kOnlineGame));
    EXPECT_EQ(c->game->world().count<Popup_ok>(), 0);
  }
}

TEST_F(OnlineGameTest, TheLastPlayerWinsWhenTheOtherLeavesAndTheNodeIsDeleted) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 2, false);
  ASSERT_FALSE(all.empty());
  const std::string roomID = controllerOf(*all[0])->roomID;
  ASSERT_FALSE(nodeGone(*all[1], roomID));
  tapLeave(*all[1]);
  ASSERT_TRUE(play([&] { return on(*all[0], screens::kOnline); }));
  auto popup = all[0]->game->world().find<Popup_ok>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->title, "You Won");
  EXPECT_EQ(popup->text, "All Players Left");
  EXPECT_TRUE(play([&] { return nodeGone(*all[1], roomID); }, 300));
}

// A message chosen on one client's chat panel flies out of the sender's seat on every client: at
// once on the sender's own table, once the node brings it on the other, and never a second time
// on the sender when the node brings it back.
TEST_F(OnlineGameTest, ChatAndEmojiShowAtTheSendersSeatOnEveryClientAndOnceOnTheSender) {
  const std::vector<TestClient*> all = seated({"Ann", "Bob"}, 0, false);
  TestClient& ann = *all[0];
  TestClient& bob = *all[1];
  const auto bubblesOf = [](TestClient& c) {
    std::vector<Game_vizual_feature*> out;
    c.game->world().each<Game_text>([&](Game_text& b) { out.push_back(&b); });
    c.game->world().each<Game_emoji>([&](Game_emoji& b) { out.push_back(&b); });
    return out;
  };
  // Opens the sender's panel with its chat button, waits for it to come to rest and taps an item.
  const auto choose = [&](TestClient& sender, const std::function<Entity&(Online_Chat_controller&)>& item) {
    auto button = sender.game->world().find<Online_Chat_button_gui>();
    ASSERT_TRUE(button) << "the online table has its chat button";
    sender.game->script().tap(button->x, button->y);
    ASSERT_TRUE(play([&] { return sender.game->world().exists<Online_Chat_controller>(); }, 30));
    frames(40);
    auto panel = sender.game->world().find<Online_Chat_controller>();
    Entity& chosen = item(*panel);
    sender.game->script().tap(chosen.x, chosen.y);
    ASSERT_TRUE(play([&] { return panel->exit_; }, 10));
  };
  const auto atSeatOf = [](TestClient& viewer, TestClient& sender, const Game_vizual_feature& bubble) {
    const Ref<Dominoes_player> seat = matchOf(viewer)->seatOf(sender.uid());
    return seat && bubble.startX == seat->x && bubble.startY == seat->y;
  };

  choose(ann, [](Online_Chat_controller& panel) -> Entity& { return *panel.list_texts[5]; });
  ASSERT_EQ(bubblesOf(ann).size(), 1u) << "the sender sees its own bubble at once";
  EXPECT_TRUE(atSeatOf(ann, ann, *bubblesOf(ann)[0]));
  ASSERT_TRUE(play([&] { return !bubblesOf(bob).empty(); }, 300));
  frames(30);  // Ann's client has had the node with her message back by now
  const auto onBob = bubblesOf(bob);
  ASSERT_EQ(onBob.size(), 1u);
  ASSERT_NE(dynamic_cast<Game_text*>(onBob[0]), nullptr);
  EXPECT_EQ(dynamic_cast<Game_text*>(onBob[0])->text, "Move!!");
  EXPECT_TRUE(atSeatOf(bob, ann, *onBob[0]));
  EXPECT_EQ(bubblesOf(ann).size(), 1u) << "never twice on the sender";
  EXPECT_EQ(controllerOf(bob)->last_player, ann.uid());
  EXPECT_EQ(controllerOf(bob)->last_msg, "Move!!");

  // Bob answers with an emoji once the first bubbles have gone.
  ASSERT_TRUE(play([&] { return bubblesOf(ann).empty() && bubblesOf(bob).empty(); }, 200));
  choose(bob, [](Online_Chat_controller& panel) -> Entity& { return *panel.list_emojis[12]; });
  ASSERT_TRUE(play([&] { return !bubblesOf(ann).empty(); }, 300));
  frames(30);
  const auto onAnn = bubblesOf(ann);
  ASSERT_EQ(onAnn.size(), 1u);
  ASSERT_NE(dynamic_cast<Game_emoji*>(onAnn[0]), nullptr);
  EXPECT_EQ(onAnn[0]->frame, 12);
  EXPECT_TRUE(atSeatOf(ann, bob, *onAnn[0]));
  EXPECT_EQ(bubblesOf(bob).size(), 1u);
}

// A client that stops mid-game (its Game destroyed) and starts again on the same data folder is
// offered its game from the main menu, takes its seat with the node's current document, and the
// match goes on to its end on both clients.
TEST_F(OnlineGameTest, AClientThatRestartsMidGameTakesItsSeatBackAndTheMatchEnds) {
  const std::vector<TestClient*> all = seated({"Kim", "Lou"}, 1, true);
  TestClient* stayer = all[0];
  const std::string roomID = controllerOf(*stayer)->roomID;
  const std::string leaverUid = all[1]->uid();
  ASSERT_TRUE(play([&] { return matchOf(*all[1]) && std::popcount(matchOf(*all[1])->state.match.tiles) >= 3; }));
  {
    Game::Scope scope(*all[1]->game);
    ASSERT_EQ(OnlineGameSeat_kept(*all[1]->game), (OnlineGameSeat{roomID, controllerOf(*stayer)->game_url}));
  }
  removeClient(*all[1]);
  frames(kFramesPerSecond);

  TestClient& again = player("Lou");
  ASSERT_EQ(again.uid(), leaverUid) << "the same player comes back";
  autoplay(again);
  again.game->gotoScreen(screens::kMainMenu);
  ASSERT_TRUE(play([&] { return again.game->world().exists<Popup_OnlineGame_return>(); }, 600));
  ASSERT_TRUE(play([&] { return controllerOf(again) && matchOf(again) && !controllerOf(again)->players_order.empty(); }, 600))
      << "the autoplay's yes takes the seat again";
  EXPECT_EQ(controllerOf(again)->roomID, roomID);

  ASSERT_TRUE(play([&] {
    return stayer->game->world().exists<Popup_Dominoes_winner>() && again.game->world().exists<Popup_Dominoes_winner>();
  }, 60000));
  // The same table on both: board and hands (which move's document each applied last may differ).
  auto table = [](TestClient& c) {
    json data = json::parse(documentOf(c))["data"];
    data.erase("lastMove");
    return data;
  };
  EXPECT_EQ(table(again), table(*stayer));
  EXPECT_EQ(again.game->world().find<Popup_Dominoes_winner>()->uid, stayer->game->world().find<Popup_Dominoes_winner>()->uid);
  Game::Scope scope(*again.game);
  EXPECT_EQ(OnlineGameSeat_kept(*again.game), std::nullopt) << "a match with a winner leaves no way back";
}

}  // namespace
}  // namespace qv::game
