#include "server/testing/server_fixture.h"

namespace quorvel::server::testing {
namespace {

// Who may read and write what, each case one call; refused calls answer 401 and change nothing.
class AccessRulesTable : public ServerFixture {};

TEST_F(AccessRulesTable, EveryCaseAsWritten) {
  const TestUser a = signUp(), b = signUp(), dropped = signUp(), outsider = signUp();
  db("PUT", "main", "Users/" + b.uid, b.idToken, R"({"nickname":"b"})");
  const std::string room = startGame({a, b, dropped});
  std::string gameUrl = poll(room, a).value("game_url", "");
  // The third player falls silent and is dropped by the others.
  advance(21'000);
  db("PUT", "games", room + "/players/" + a.uid, a.idToken, R"({".sv":"timestamp"})");
  db("PUT", "games", room + "/players/" + b.uid, b.idToken, R"({".sv":"timestamp"})");
  ASSERT_EQ(call("onlineRoom_game_dropPlayer", a,
                 {{"roomID", room}, {"game_url", gameUrl}, {"player", dropped.uid}})
                .status,
            200);
  std::string tampered = a.idToken;
  tampered.back() = tampered.back() == 'A' ? 'B' : 'A';

  struct Case {
    const char* what;
    std::string token, method, instance, path, body;
    long status;
  };
  const std::string node = room;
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
  advance(3600 * 1000);
  EXPECT_EQ(db("GET", "main", "Users/" + a.uid, a.idToken).status, 401);
  EXPECT_EQ(db("PUT", "main", "Users/" + a.uid + "/n", a.idToken, "1").status, 401);
}

TEST_F(AccessRulesTable, LastPlayerDeletesTheNode) {
  const TestUser a = signUp(), b = signUp();
  const std::string room = startGame({a, b});
  const std::string gameUrl = poll(room, a).value("game_url", "");
  ASSERT_EQ(call("onlineRoom_game_exit", b, {{"roomID", room}, {"game_url", gameUrl}}).status, 200);
  EXPECT_EQ(db("DELETE", "games", room, b.idToken).status, 401) << "b has left";
  EXPECT_EQ(db("DELETE", "games", room, a.idToken).status, 200);
  EXPECT_EQ(db("GET", "games", room, a.idToken).status, 401) << "nothing left to read";
}

}  // namespace
}  // namespace quorvel::server::testing
