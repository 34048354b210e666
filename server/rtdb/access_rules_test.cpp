/*
 * Sends requests to the test server and checks which ones the access rules let by, and what the
 * database holds afterwards. AccessRulesTable covers user records, tokens and the end of a game
 * node; GameNodeRules starts a game of three before each test and works on the turn, presence
 * times and reading. db sends database requests and call runs the room functions, while advance
 * moves the server's clock.
 */
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

// Who may read and write what, each case one call; refused calls answer 401 and change nothing.
class AccessRulesTable : public ServerFixture {};

// The cases share one game and run in their written order, after a drop: a and b are still
// players, while dropped has only its seat.
TEST_F(AccessRulesTable, EveryCaseAsWritten) {
  const TestUser a = signUp(), b = signUp(), dropped = signUp(), outsider = signUp();
  // b's nickname is set beforehand, so the check after the loop can tell that a's attempt to write
  // "x" there left it alone.
  db("PUT", "main", "Users/" + b.uid, b.idToken, R"({"nickname":"b"})");
  const std::string room = startGame({a, b, dropped});
  std::string gameUrl = poll(room, a).value("game_url", "");
  // The third player falls silent and is dropped by the others.
  advance(21'000);
  // a and b renew their presence after the 21 seconds, which leaves dropped as the only player
  // with an old time when the drop is asked for.
  db("PUT", "games", room + "/players/" + a.uid, a.idToken, R"({".sv":"timestamp"})");
  db("PUT", "games", room + "/players/" + b.uid, b.idToken, R"({".sv":"timestamp"})");
  ASSERT_EQ(call("onlineRoom_game_dropPlayer", a,
                 {{"roomID", room}, {"game_url", gameUrl}, {"player", dropped.uid}})
                .status,
            200);
  std::string tampered = a.idToken;
  // Putting A at the end, or B when it is already A, makes the text differ from the real token
  // whatever its ending.
  tampered.back() = tampered.back() == 'A' ? 'B' : 'A';

  struct Case {
    const char* what;
    std::string token, method, instance, path, body;
    long status;
  };
  const std::string node = room;
  // The case "a player writes data" hands the turn from a to b, so a case added after it that
  // writes data as a would be refused for want of the turn. The write under ZZZZZ is refused
  // because no such node exists: a client's write cannot create a game.
  const Case cases[] = {
      {"own record", a.idToken, "PUT", "main", "Users/" + a.uid + "/nickname", R"("a")", 200},
      {"another uid's record", a.idToken, "PUT", "main", "Users/" + b.uid + "/nickname", R"("x")", 401},
      {"reading another record", a.idToken, "GET", "main", "Users/" + b.uid, "", 200},
      {"own country", a.idToken, "PUT", "main", "Users/" + a.uid + "/country", R"("ZZ")", 401},
      {"country inside the record", a.idToken, "PUT", "main", "Users/" + a.uid,
       R"({"nickname":"a","country":"ZZ"})", 401},
      {"all users", a.idToken, "GET", "main", "Users", "", 401},
      {"versions read", a.idToken, "GET", "main", "versions", "", 200},
      {"versions write", a.idToken, "PUT", "main", "versions/depressed", "0", 401},
      {"root of main", a.idToken, "GET", "main", "", "", 401},
      {"a player reads the game", a.idToken, "GET", "games", node, "", 200},
      {"a non-player reads the game", outsider.idToken, "GET", "games", node, "", 401},
      {"own presence", a.idToken, "PUT", "games", node + "/players/" + a.uid,
       R"({".sv":"timestamp"})", 200},
      {"presence that is not a time", a.idToken, "PUT", "games", node + "/players/" + a.uid,
       R"("now")", 401},
      {"forged presence", a.idToken, "PUT", "games", node + "/players/" + b.uid,
       R"({".sv":"timestamp"})", 401},
      {"a dropped player writing presence", dropped.idToken, "PUT", "games",
       node + "/players/" + dropped.uid, R"({".sv":"timestamp"})", 401},
      {"a dropped player writing data", dropped.idToken, "PUT", "games", node + "/data/playerTurn",
       "\"" + dropped.uid + "\"", 401},
      {"a player writes data", a.idToken, "PUT", "games", node + "/data/playerTurn",
       "\"" + b.uid + "\"", 200},
      {"chat by a client", a.idToken, "PUT", "games", node + "/chat",
       R"([{"player":"x","msg":"hi"}])", 401},
      {"all players by a client", a.idToken, "PUT", "games", node + "/players", "{}", 401},
      {"a new game node", outsider.idToken, "PUT", "games", "ZZZZZ/players/" + outsider.uid, "1",
       401},
      {"deleting the node while others play", a.idToken, "DELETE", "games", node, "", 401},
      {"root of games", a.idToken, "GET", "games", "", "", 401},
      {"no token", "", "GET", "main", "Users/" + a.uid, "", 401},
      {"forged token", tampered, "GET", "main", "Users/" + a.uid, "", 401},
  };
  for (const auto& c : cases) {
    // The node is read again for each case, since cases answered with 200 may change it, and it is
    // read as a, who stays a player throughout.
    const Json before = db("GET", "games", node, a.idToken).json();
    const auto r = db(c.method, c.instance, c.path, c.token, c.body);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    if (c.status == 401) {
      EXPECT_EQ(r.json(), Json({{"error", "Permission denied"}})) << c.what;
      EXPECT_EQ(db("GET", "games", node, a.idToken).json(), before) << c.what;
    }
  }
  EXPECT_EQ(db("GET", "main", "Users/" + b.uid + "/nickname", b.idToken).json(), "b");
}

TEST_F(AccessRulesTable, ExpiredTokenIsRefused) {
  const TestUser a = signUp();
  EXPECT_EQ(db("GET", "main", "Users/" + a.uid, a.idToken).status, 200);
  // One hour, in milliseconds. The paths are a's own, so the refusals below come from the token's
  // age and not from the rules on the path.
  advance(3600 * 1000);
  EXPECT_EQ(db("GET", "main", "Users/" + a.uid, a.idToken).status, 401);
  EXPECT_EQ(db("PUT", "main", "Users/" + a.uid + "/n", a.idToken, "1").status, 401);
}

TEST_F(AccessRulesTable, LastPlayerDeletesTheNode) {
  const TestUser a = signUp(), b = signUp();
  const std::string room = startGame({a, b});
  const std::string gameUrl = poll(room, a).value("game_url", "");
  ASSERT_EQ(call("onlineRoom_game_exit", b, {{"roomID", room}, {"game_url", gameUrl}}).status, 200);
  // b tries while the node still exists: after a's delete it would be refused for the missing
  // node, which proves nothing about having left.
  EXPECT_EQ(db("DELETE", "games", room, b.idToken).status, 401) << "b has left";
  EXPECT_EQ(db("DELETE", "games", room, a.idToken).status, 200);
  EXPECT_EQ(db("GET", "games", room, a.idToken).status, 401) << "nothing left to read";
}

// A game of three that has just started, with the first player's turn, and one outsider.
class GameNodeRules : public ServerFixture {
 protected:
  // The base class sets up first, as signUp needs its server. holder_ comes first in the list and
  // so has the first turn, which the tests below take as given.
  void SetUp() override {
    ServerFixture::SetUp();
    holder_ = signUp();
    other_ = signUp();
    third_ = signUp();
    outsider_ = signUp();
    room_ = startGame({holder_, other_, third_}, &gameUrl_);
  }
  // Read as holder_, whose seat keeps this working even after it is dropped from players.
  Json node() { return db("GET", "games", room_, holder_.idToken).json(); }
  std::string presencePath(const TestUser& user) const { return room_ + "/players/" + user.uid; }
  // A new document from the turn holder: the move made, the turn passed to `next`.
  Json move(const TestUser& next) {
    // Starts from the stored document, so fields such as order stay. lastMove names holder_
    // whoever sends the result, and the timestamp is a placeholder that the server replaces, so a
    // test must not expect it back as sent.
    Json data = node()["data"];
    data["playerTurn"] = next.uid;
    data["timestamp"] = {{".sv", "timestamp"}};
    data["data"] = {{"lastMove", {{"player_uid", holder_.uid}}},
                    {"hands", {{holder_.uid, {"6:6", "1:2"}}}}};
    return data;
  }

  TestUser holder_, other_, third_, outsider_;
  std::string room_, gameUrl_;
};

TEST_F(GameNodeRules, AttacksAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    const TestUser& by;
    std::string method, path, body;
    long status;
  };
  const std::string data = room_ + "/data";
  const std::string takeTurn = R"({"playerTurn":")" + other_.uid + R"("})";
  // Each case is refused, so they all meet the node as SetUp left it. other_ is a player with a
  // presence key, so its refusals come from the turn, the path or the time sent. One PATCH mixes
  // the turn with other_'s own presence, which would be allowed by itself: one refused path must
  // turn down the whole request. Times 10 s off lie beyond the 5 s of kPresenceSlackMs.
  const Case cases[] = {
      {"out of turn: the whole document", other_, "PUT", data, move(other_).dump(), 401},
      {"out of turn: the turn by a PATCH of the node", other_, "PATCH", room_,
       R"({"data/playerTurn":")" + other_.uid + R"("})", 401},
      {"out of turn: the turn by a PATCH of the document", other_, "PATCH", data, takeTurn, 401},
      {"out of turn: the turn alone", other_, "PUT", data + "/playerTurn",
       "\"" + other_.uid + "\"", 401},
      {"out of turn: another player's hand", other_, "PUT", data + "/data/hands/0", R"("0:0")",
       401},
      {"out of turn: a push under the document", other_, "POST", data + "/data", "1", 401},
      {"out of turn: deleting the document", other_, "DELETE", data, "", 401},
      {"out of turn: deleting the turn", other_, "DELETE", data + "/playerTurn", "", 401},
      {"out of turn, with the writer's own presence in the same PATCH", other_, "PATCH", room_,
       R"({"data/playerTurn":")" + other_.uid + R"(","players/)" + other_.uid +
           R"(":{".sv":"timestamp"}})",
       401},
      {"an outsider writes the document", outsider_, "PUT", data, takeTurn, 401},
      {"an outsider puts itself into the order", outsider_, "PUT", data + "/order/3",
       "\"" + outsider_.uid + "\"", 401},
      {"presence far in the future", other_, "PUT", presencePath(other_), "9e15", 401},
      {"presence far in the future by a PATCH", other_, "PATCH", room_ + "/players",
       R"({")" + other_.uid + R"(":9000000000000000})", 401},
      {"presence 10 s in the past", other_, "PUT", presencePath(other_),
       std::to_string(kStartMs - 10'000), 401},
      {"presence 10 s ahead", other_, "PUT", presencePath(other_),
       std::to_string(kStartMs + 10'000), 401},
      {"presence deleted by its player", other_, "DELETE", presencePath(other_), "", 401},
      {"presence that is an object", other_, "PUT", presencePath(other_), R"({"t":1})", 401},
  };
  for (const auto& c : cases) {
    const Json before = node();
    const auto r = db(c.method, "games", c.path, c.by.idToken, c.body);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    // The status alone would not show a PATCH that kept one of its parts before being refused.
    EXPECT_EQ(node(), before) << c.what;
  }
}

TEST_F(GameNodeRules, PresenceWithinFiveSecondsOfTheServerClockIsKept) {
  struct Case {
    std::string body;
    std::int64_t kept;
  };
  // The clock stands at kStartMs during this test, so the exact limits can be tried: a time 5000
  // ms off is kept as sent, neither clamped nor replaced, and 5001 ms off is refused below.
  const Case cases[] = {
      {R"({".sv":"timestamp"})", kStartMs},
      {std::to_string(kStartMs - 5000), kStartMs - 5000},
      {std::to_string(kStartMs + 5000), kStartMs + 5000},
      {std::to_string(kStartMs - 1), kStartMs - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db("PUT", "games", presencePath(other_), other_.idToken, c.body).status, 200) << c.body;
    EXPECT_EQ(node()["players"][other_.uid], c.kept) << c.body;
  }
  for (const auto& late : {kStartMs - 5001, kStartMs + 5001}) {
    EXPECT_EQ(db("PUT", "games", presencePath(other_), other_.idToken, std::to_string(late)).status,
              401)
        << late;
  }
}

TEST_F(GameNodeRules, TheTurnHoldersMoveReplacesTheDocument) {
  const Json document = move(other_);
  const auto r = db("PUT", "games", room_ + "/data", holder_.idToken, document.dump());
  ASSERT_EQ(r.status, 200) << r.body;
  // The stored document must equal the one sent except for the placeholder, which became the
  // server's time.
  Json expected = document;
  expected["timestamp"] = kStartMs;
  EXPECT_EQ(node()["data"], expected);
  // The turn has passed: the old holder now writes nothing, the new one may.
  EXPECT_EQ(db("PUT", "games", room_ + "/data/playerTurn", holder_.idToken,
               "\"" + holder_.uid + "\"")
                .status,
            401);
  // This document has no playerTurn, so once it is stored nobody holds the turn and the rules let
  // no player write data any more. other_ may send it because the move above passed it the turn.
  const Json rematch = {{"timestamp", {{".sv", "timestamp"}}}, {"newRoomID", "ABCDE"}};
  ASSERT_EQ(db("PUT", "games", room_ + "/data", other_.idToken, rematch.dump()).status, 200);
  EXPECT_EQ(node()["data"], (Json{{"timestamp", kStartMs}, {"newRoomID", "ABCDE"}}))
      << "a write of the document replaces all of it";
  EXPECT_EQ(db("GET", "games", room_, third_.idToken).status, 200)
      << "the players keep reading once the document holds no order";
}

TEST_F(GameNodeRules, AnOutsiderWrittenIntoTheOrderGainsNoRead) {
  Json document = move(other_);
  // The read rule looks at the keys of players and the fixed seats, so a uid in order counts for
  // nothing.
  document["order"] = {holder_.uid, other_.uid, third_.uid, outsider_.uid};
  ASSERT_EQ(db("PUT", "games", room_ + "/data", holder_.idToken, document.dump()).status, 200)
      << "the turn holder writes what document it likes";
  EXPECT_EQ(db("GET", "games", room_, outsider_.idToken).status, 401);
  EXPECT_EQ(db("GET", "games", room_ + "/data", outsider_.idToken).status, 401);
  // A stream is a read as well and must be turned away when it opens, or it would go on delivering
  // the game.
  EventStream stream(dbUrl("games", room_, outsider_.idToken));
  EXPECT_TRUE(stream.ended());
  EXPECT_EQ(stream.status(), 401);
}

TEST_F(GameNodeRules, AfterAJumpTheOldHoldersLateWriteIsRefused) {
  advance(11'000);
  // The other two renew their presence, so holder_ alone has been silent for 11 s when the jump is
  // asked for.
  db("PUT", "games", presencePath(other_), other_.idToken, R"({".sv":"timestamp"})");
  db("PUT", "games", presencePath(third_), third_.idToken, R"({".sv":"timestamp"})");
  ASSERT_EQ(call("onlineRoom_game_jumpTurn", third_,
                 {{"roomID", room_}, {"game_url", gameUrl_}, {"newPlayerTurn", other_.uid}})
                .status,
            200);
  const Json before = node();
  ASSERT_EQ(before["data"]["playerTurn"], other_.uid);
  // The move is built from the document after the jump, but its sender is judged by the stored
  // turn, which is now other_'s.
  const auto late = db("PUT", "games", room_ + "/data", holder_.idToken, move(third_).dump());
  EXPECT_EQ(late.status, 401) << late.body;
  EXPECT_EQ(node(), before);
  EXPECT_EQ(db("PUT", "games", room_ + "/data/playerTurn", other_.idToken,
               "\"" + third_.uid + "\"")
                .status,
            200)
      << "the new holder plays on";
}

TEST_F(GameNodeRules, ADroppedHolderWritesNothing) {
  advance(21'000);
  db("PUT", "games", presencePath(other_), other_.idToken, R"({".sv":"timestamp"})");
  ASSERT_EQ(call("onlineRoom_game_dropPlayer", other_,
                 {{"roomID", room_}, {"game_url", gameUrl_}, {"player", holder_.uid}})
                .status,
            200);
  ASSERT_EQ(node()["data"]["playerTurn"], holder_.uid) << "the drop leaves the turn as it was";
  // The stored turn still names holder_, so only its missing key in players can refuse this write.
  EXPECT_EQ(db("PUT", "games", room_ + "/data", holder_.idToken, move(other_).dump()).status, 401);
  EXPECT_EQ(db("GET", "games", room_, holder_.idToken).status, 200)
      << "a seat of the game still reads it";
}

}  // namespace
}  // namespace qv::server::testing
