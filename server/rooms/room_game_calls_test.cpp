/*
 * Exercises the game-bound calls through a running server, and the seat helpers directly. The
 * fixture starts a game between three users, and the tests move its clock with advance() and
 * refresh presence by hand, so silence is exact to the millisecond. Who refreshed presence, and
 * when, decides most outcomes. The tests that restart the server check that seats are kept, or
 * rebuilt when their rows are missing. The last two tests are tables and direct calls that need no
 * server.
 */
#include "server/rooms/game_turns.h"
#include "server/rtdb/game_seats.h"
#include "server/sqlite/sqlite.h"
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

class GameCalls : public ServerFixture {
 protected:
  // The base fixture has to be set up first, since signing up needs its server. The seats are a_,
  // b_, c_, and a_ holds the first turn.
  void SetUp() override {
    ServerFixture::SetUp();
    a_ = signUp();
    b_ = signUp();
    c_ = signUp();
    room_ = startGame({a_, b_, c_}, &gameUrl_);
  }
  HttpResult gameCall(const std::string& function, const TestUser& user, Json body = Json::object()) {
    // Room and address are written after the test's own fields and replace them, so a test that
    // needs a wrong address has to use call() directly.
    body["roomID"] = room_;
    body["game_url"] = gameUrl_;
    return call(function, user, body);
  }
  // Writes the server's time as the user's presence, so silence is measured from the fixture's
  // clock.
  void presence(const TestUser& user) {
    ASSERT_EQ(db("PUT", "games", room_ + "/players/" + user.uid, user.idToken,
                 R"({".sv":"timestamp"})")
                  .status,
              200);
  }
  Json node() { return db("GET", "games", room_, a_.idToken).json(); }

  TestUser a_, b_, c_;
  std::string room_, gameUrl_;
};

TEST_F(GameCalls, JumpTurnOnlyWhenTheServerSeesTheHolderSilent) {
  // a_ has been silent for only 5000 ms, so naming the right next player is still refused.
  advance(5000);
  presence(b_);
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", b_, {{"newPlayerTurn", b_.uid}}).status, 409)
      << "a lagging caller cannot jump a live turn";
  // 5000 + 6000 makes a_ silent for 11000 ms, while b_ and c_ have just been seen.
  advance(6000);
  presence(b_);
  presence(c_);
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", b_, {{"newPlayerTurn", c_.uid}}).status, 409)
      << "only to the next seat present";
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", b_, {{"newPlayerTurn", b_.uid}}).status, 200);
  const Json data = node()["data"];
  EXPECT_EQ(data["playerTurn"], b_.uid);
  EXPECT_EQ(data["timestamp"], kStartMs + 11000) << "the jumped turn's clock restarts";
  EXPECT_FALSE(data.contains("data")) << "without lastMove every client applies the document";
  // c_ is the right next seat after b_, so the refusal rests on b_'s fresh presence alone.
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", c_, {{"newPlayerTurn", c_.uid}}).status, 409)
      << "the new holder is present";
}

TEST_F(GameCalls, ADocumentOfTheWrongShapeIsRefusedNotFollowed) {
  ASSERT_EQ(db("PUT", "games", room_ + "/data/playerTurn", a_.idToken, "5").status, 200);
  advance(11000);
  presence(b_);
  presence(c_);
  // The number is read as no holder, so the next turn would be a_'s, the first seat present, and
  // b_ is refused.
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", b_, {{"newPlayerTurn", b_.uid}}).status, 409);
  EXPECT_EQ(node()["data"]["playerTurn"], 5);
}

TEST_F(GameCalls, DropPlayerOnlyAfterTwentySecondsOfSilence) {
  // c_ has now been silent for 15000 ms, while a_ and b_ refresh their presence.
  advance(15000);
  presence(a_);
  presence(b_);
  EXPECT_EQ(gameCall("onlineRoom_game_dropPlayer", a_, {{"player", c_.uid}}).status, 409);
  // 15000 + 5001 puts c_ at 20001 ms, one past the limit.
  advance(5001);
  EXPECT_EQ(gameCall("onlineRoom_game_dropPlayer", a_, {{"player", c_.uid}}).status, 200);
  EXPECT_FALSE(node()["players"].contains(c_.uid));
  EXPECT_EQ(gameCall("onlineRoom_game_dropPlayer", c_, {{"player", a_.uid}}).status, 403)
      << "a dropped player has no say";
  // c_ has no key any more, so this is refused as not in the game and not taken as endless
  // silence.
  EXPECT_EQ(gameCall("onlineRoom_game_dropPlayer", a_, {{"player", c_.uid}}).status, 409);
}

TEST_F(GameCalls, ExitRemovesTheCallersKeyAndListenersSeeIt) {
  // The stream has to be open before the exit. Its first event carries the present state, and the
  // next one is the removal.
  EventStream stream(dbUrl("games", room_, a_.idToken));
  ASSERT_EQ(stream.next()->name, "put");
  EXPECT_EQ(gameCall("onlineRoom_game_exit", b_).status, 200);
  const auto e = stream.next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data, (Json{{"path", "/players/" + b_.uid}, {"data", nullptr}}));
}

TEST_F(GameCalls, GameChatIsForPlayersWithTheRoomsGameAddress) {
  EXPECT_EQ(gameCall("onlineRoom_game_chat", a_, {{"msg", "one"}}).status, 200);
  EXPECT_EQ(gameCall("onlineRoom_game_chat", b_, {{"msg", "two"}}).status, 200);
  EXPECT_EQ(node()["chat"], Json::parse(R"([{"player":")" + b_.uid + R"(","msg":"two"},{"player":")" +
                                        a_.uid + R"(","msg":"one"}])"));
  const TestUser outsider = signUp();
  EXPECT_EQ(gameCall("onlineRoom_game_chat", outsider, {{"msg", "x"}}).status, 403);
  // Calls directly because gameCall would put the right address back.
  EXPECT_EQ(call("onlineRoom_game_chat", a_,
                 {{"roomID", room_}, {"game_url", "http://elsewhere/db/games"}, {"msg", "x"}})
                .status,
            403);
  EXPECT_EQ(gameCall("onlineRoom_game_chat", a_, {{"msg", ""}}).status, 400);
  // None of the refused messages reached the chat, so the first two are all it holds.
  EXPECT_EQ(node()["chat"].size(), 2u);
}

TEST_F(GameCalls, AStartedRoomOutlivesItsSilentViewersWhileTheGameLives) {
  // 80 s is past both the 10 s viewer timeout and the 60 s lifetime of an empty room. The test
  // counts on mayRemove keeping a playing room, and a_'s fresh presence keeps the game itself from
  // looking abandoned.
  advance(80'000);
  presence(a_);
  housekeep();
  EXPECT_EQ(gameCall("onlineRoom_game_chat", a_, {{"msg", "still here"}}).status, 200);
}

TEST_F(GameCalls, JumpTurnFollowsTheSeatsFixedAtTheStart) {
  // The turn holder may write any document, "order" included; the turn still goes round the
  // seats the game started with.
  Json data = node()["data"];
  // If the written order were followed, c_ would come after a_. The recorded seats give b_, so the
  // first call below is refused and the second accepted.
  data["order"] = {a_.uid, c_.uid, b_.uid};
  ASSERT_EQ(db("PUT", "games", room_ + "/data", a_.idToken, data.dump()).status, 200);
  advance(11000);
  presence(b_);
  presence(c_);
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", c_, {{"newPlayerTurn", c_.uid}}).status, 409);
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", c_, {{"newPlayerTurn", b_.uid}}).status, 200);
  EXPECT_EQ(node()["data"]["playerTurn"], b_.uid);
}

TEST_F(GameCalls, TheSeatsOutliveARestart) {
  // If the seats were lost, nextTurn would find none and return the holder, and the jump would be
  // refused.
  stopServer();
  startServer();
  advance(11000);
  presence(b_);
  presence(c_);
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", b_, {{"newPlayerTurn", b_.uid}}).status, 200);
}

TEST_F(GameCalls, AGameStartedBeforeSeatsWereRecordedGetsThemFromItsPresentPlayers) {
  if (testsOnPostgres()) GTEST_SKIP() << "about databases SQLite files kept from older servers";
  const TestUser outsider = signUp();
  Json data = node()["data"];
  // The outsider stands between a_ and b_ in the order but has no presence key, so rebuilding must
  // leave that id out.
  data["order"] = {a_.uid, outsider.uid, b_.uid, c_.uid};
  ASSERT_EQ(db("PUT", "games", room_ + "/data", a_.idToken, data.dump()).status, 200);
  // The server is stopped before its file is edited, and the next start finds a game without seat
  // rows.
  stopServer();
  {
    auto file = Sqlite::open(dataDir_ / "quorvel.sqlite");
    ASSERT_TRUE(file) << file.error();
    ASSERT_TRUE((*file)->exec("DELETE FROM game_seats").ok());
  }
  startServer();
  EXPECT_EQ(db("GET", "games", room_, outsider.idToken).status, 401);
  advance(11000);
  presence(b_);
  presence(c_);
  // The rebuilt seats are a_, b_, c_, so b_ follows the silent a_.
  EXPECT_EQ(gameCall("onlineRoom_game_jumpTurn", c_, {{"newPlayerTurn", b_.uid}}).status, 200);
}

TEST(SeatsOfUnrecordedGame, PresentIdsOfTheOrderInSeatOrder) {
  struct Case {
    const char* what;
    const char* node;
    std::vector<std::string> seats;
  };
  // The first case uses the keys 10, 2 and 0. As text they would sort 0, 10, 2 and put K second;
  // as seat numbers they sort 0, 2, 10 and put K last.
  const Case cases[] = {
      {"seat order, not text order", R"({"data":{"order":{"10":"K","2":"B","0":"A"}},)"
                                     R"("players":{"A":1,"B":1,"K":1}})",
       {"A", "B", "K"}},
      {"ids without a key are left out", R"({"data":{"order":{"0":"A","1":"X","2":"B"}},)"
                                         R"("players":{"A":1,"B":1}})",
       {"A", "B"}},
      {"an id twice counts once", R"({"data":{"order":{"0":"A","1":"A"}},"players":{"A":1}})",
       {"A"}},
      {"keys that are not seat numbers", R"({"data":{"order":{"x":"A","1":"B"}},)"
                                         R"("players":{"A":1,"B":1}})",
       {"B"}},
      {"no order", R"({"data":{"newRoomID":"ABCDE"},"players":{"A":1}})", {}},
      {"no players", R"({"data":{"order":{"0":"A"}}})", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seatsOfUnrecordedGame(Json::parse(c.node)), c.seats) << c.what;
  }
}

TEST(NextTurn, SkipsSeatsWithoutAKey) {
  const std::vector<std::string> order = {"A", "B", "C"};
  EXPECT_EQ(nextTurn(order, Json::parse(R"({"A":1,"C":1})"), "A"), "C");
  // The search goes once round the seats and comes back to A, which jumpTurn reads as nobody to
  // pass to.
  EXPECT_EQ(nextTurn(order, Json::parse(R"({"A":1})"), "A"), "A");
  // X has no seat, so the search starts from the first one.
  EXPECT_EQ(nextTurn(order, Json::parse(R"({"A":1,"B":1})"), "X"), "A");
  // After the last seat the search wraps round to the first.
  EXPECT_EQ(nextTurn(order, Json::parse(R"({"A":1,"B":1})"), "C"), "A");
  EXPECT_EQ(nextTurn({}, Json::object(), "A"), "A");
}

}  // namespace
}  // namespace qv::server::testing
