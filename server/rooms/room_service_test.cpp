/*
 * Runs the room functions through HTTP calls to a running server and checks the replies and the
 * records that later polls return. The clock moves only by advance, so times can be compared
 * exactly with kStartMs plus the time advanced. A poll is more than a read: it makes the caller a
 * viewer and refreshes their time, so who polls, and when, is part of a test's setup. Tests of
 * stored state or other settings stop the server and start it again.
 */
#include "server/rooms/room_table.h"
#include "server/testing/mmdb_writer.h"
#include "server/testing/server_fixture.h"

#include <regex>

namespace qv::server::testing {
namespace {

class RoomCycle : public ServerFixture {
 protected:
  // Makes a room as `admin` and returns its id. The checks are EXPECTs, so a refused call is
  // reported but the test goes on, with an empty id when the reply has none.
  std::string create(const TestUser& admin, const std::string& name, int isPrivate,
                     Json matchInitData = {{"rules", 2}, {"maxPlayers", 4}}) {
    const auto r = call("onlineRoom_create", admin,
                        {{"name", name}, {"private_", isPrivate}, {"matchInitData", matchInitData}});
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json().value("event", ""), "OnlineRoom_create");
    return r.json().value("roomID", "");
  }
  // Returns the rooms found as an object keyed by room id, which drops the order the server sent
  // them in.
  Json search(const TestUser& user, const std::string& text) {
    const auto r = call("onlineRoom_search", user, {{"CodeOrName", text}});
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json()["list"];
  }
  // The keys come out sorted, not in the order of the reply; tests that compare several keys must
  // list them sorted.
  static std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [k, v] : object.items()) out.push_back(k);
    return out;
  }
  // Recovers the order in which the server wrote the rooms, which parsing loses: each key is
  // looked up in the raw body as "key":{ and the keys are sorted by that position. The search
  // needs the body to have no space after the colon.
  static std::vector<std::string> keysInTextOrder(const std::string& text, const Json& list) {
    std::vector<std::pair<std::size_t, std::string>> at;
    for (const auto& [k, v] : list.items()) at.emplace_back(text.find("\"" + k + "\":{"), k);
    std::sort(at.begin(), at.end());
    std::vector<std::string> out;
    for (auto& [pos, k] : at) out.push_back(k);
    return out;
  }
};

TEST_F(RoomCycle, CreateGivesAFiveCharacterCodeAndAWaitingRecord) {
  const TestUser a = signUp();
  const std::string id = create(a, "Ann", 0);
  EXPECT_TRUE(std::regex_match(id, std::regex("[A-Z0-9]{5}"))) << id;
  const Json record = poll(id, a);
  EXPECT_EQ(record["status"], "waiting");
  EXPECT_EQ(record["admin"]["uid"], a.uid);
  // The creator is a viewer from the start, and the clock has not moved, so the time is exactly
  // kStartMs.
  EXPECT_EQ(record["viewers"][a.uid], kStartMs);
  EXPECT_EQ(record["name"], "Ann");
  EXPECT_EQ(record["matchInitData"], (Json{{"rules", 2}, {"maxPlayers", 4}}));
  EXPECT_EQ(record["game_url"], url("/db/games"));
  // A public room leaves the key out instead of sending 0, so clients can test for its presence
  // alone.
  EXPECT_FALSE(record.contains("private_"));
  EXPECT_FALSE(record.contains("confirmed"));
}

TEST_F(RoomCycle, SearchListsOpenPublicRoomsNewestFirstAndFindsByCodeOrName) {
  const TestUser a = signUp(), b = signUp();
  const std::string older = create(a, "Older", 0);
  // The steps of 10 ms give the rooms different creation times; without them "newest first" would
  // have no definite answer.
  advance(10);
  const std::string hidden = create(a, "Hidden", 1);
  advance(10);
  const std::string duo = create(a, "Duo", 0, {{"rules", 0}, {"maxPlayers", 2}});
  advance(10);
  const std::string newest = create(a, "Newest", 0);
  auto reply = call("onlineRoom_search", b, {{"CodeOrName", ""}});
  EXPECT_EQ(keysInTextOrder(reply.body, reply.json()["list"]),
            (std::vector<std::string>{newest, duo, older}));
  // Duo takes two players, so b joining the admin fills it. Of the three public rooms only Newest
  // and Older are then listed.
  poll(duo, b);
  EXPECT_EQ(keys(search(b, "")).size(), 2u) << "a full room is not listed";
  EXPECT_EQ(keys(search(b, hidden)), std::vector<std::string>{hidden}) << "a private room by code";
  EXPECT_EQ(keys(search(b, "hidden")), std::vector<std::string>{}) << "but not by name";
  // Names match whatever the case of their letters.
  EXPECT_EQ(keys(search(b, "oLdEr")), std::vector<std::string>{older});
  EXPECT_TRUE(search(b, "nothing").empty());
  // b has searched several times but never polled this room, so a is still its one viewer:
  // searching does not join.
  EXPECT_EQ(search(b, "")[older]["viewers"].size(), 1u);
}

TEST_F(RoomCycle, SilentViewersLeaveAndTheLongestStayingBecomesAdmin) {
  const TestUser a = signUp(), b = signUp(), c = signUp();
  const std::string id = create(a, "R", 0);
  advance(1000);
  poll(id, b);
  advance(1000);
  poll(id, c);
  // At 10.5 s, b last polled 9.5 s ago and c 8.5 s ago, so a alone is past the limit. b joined a
  // second before c and therefore becomes admin.
  advance(8500);  // a last polled 10.5 s ago
  Json record = poll(id, c);
  EXPECT_EQ(keys(record["viewers"]), (std::vector<std::string>{std::min(b.uid, c.uid), std::max(b.uid, c.uid)}));
  EXPECT_EQ(record["admin"]["uid"], b.uid);
  // Leaving by call takes effect at once, with no time advanced, and hands the admin role on just
  // as a timeout does.
  EXPECT_EQ(call("onlineRoom_exit", b, {{"roomID", id}}).status, 200);
  record = poll(id, c);
  EXPECT_EQ(record["admin"]["uid"], c.uid);
  EXPECT_FALSE(record["viewers"].contains(b.uid));
}

TEST_F(RoomCycle, ARoomWithoutViewersForSixtySecondsIsRemoved) {
  const TestUser a = signUp();
  const std::string id = create(a, "R", 0);
  // The first 10'001 ms let a's time as viewer run out, and the 59 s after that are the empty
  // time. The empty time has to count from the timeout, not from the housekeep that first notices
  // it, or the 2 s added below would not reach 60 s.
  advance(10'001 + 59'000);
  housekeep();
  EXPECT_EQ(search(a, id).size(), 1u) << "empty for 59 s only";
  advance(2000);
  housekeep();
  EXPECT_TRUE(search(a, id).empty());
  const auto gone = call("onlineRoom_viewer", a, {{"roomID", id}});
  // A room that is gone is reported in the body with status 200, unlike refusals such as 403.
  EXPECT_EQ(gone.status, 200);
  EXPECT_EQ(gone.json(), (Json{{"event", "OnlineRoom_viewer"}, {"roomID", id}, {"error", "not_exists"}}));
}

TEST_F(RoomCycle, StartRequestConfirmationsAndStart) {
  const TestUser a = signUp(), b = signUp(), c = signUp(), late = signUp();
  const std::string id = create(a, "R", 0);
  poll(id, b);
  poll(id, c);
  const Json players = {a.uid, b.uid, c.uid};
  EXPECT_EQ(call("onlineRoom_startRequest", b, {{"roomID", id}, {"playerList", players}}).status, 403);
  // A game needs more than the admin alone.
  EXPECT_EQ(call("onlineRoom_startRequest", a, {{"roomID", id}, {"playerList", {a.uid}}}).status, 400);
  EXPECT_EQ(call("onlineRoom_startRequest", a, {{"roomID", id}, {"playerList", {a.uid, late.uid}}}).status,
            400)
      << "only viewers can be named";
  const auto request = call("onlineRoom_startRequest", a, {{"roomID", id}, {"playerList", players}});
  EXPECT_EQ(request.status, 200);
  EXPECT_EQ(request.json()["event"], "OnlineRoom_startRequest");
  Json record = poll(id, a);
  EXPECT_EQ(record["status"], "confirmations");
  // The admin's own request counts as their confirmation, so a starts at 1 and the others at 0.
  EXPECT_EQ(record["confirmed"], (Json{{a.uid, 1}, {b.uid, 0}, {c.uid, 0}}));

  // Polling makes late a viewer, but the player list was fixed by the request, so the confirmation
  // below is still refused.
  poll(id, late);
  EXPECT_EQ(call("onlineRoom_confirmation", late, {{"roomID", id}, {"confirmation", 1}}).status, 403);
  EXPECT_EQ(call("onlineRoom_confirmation", b, {{"roomID", id}, {"confirmation", 1}}).status, 200);
  EXPECT_EQ(poll(id, a)["status"], "confirmations");
  // The {".sv": "timestamp"} object is a placeholder that the server replaces with its own time
  // when the game starts.
  const Json initData = {{"order", players}, {"playerTurn", a.uid},
                         {"timestamp", {{".sv", "timestamp"}}}};
  EXPECT_EQ(call("onlineRoom_start", a, {{"roomID", id}, {"initData", initData}}).status, 409)
      << "not everyone has confirmed";
  // c's answer is the last one missing, which moves the room on to admin_confirmation without a
  // further call.
  EXPECT_EQ(call("onlineRoom_confirmation", c, {{"roomID", id}, {"confirmation", 1}}).status, 200);
  EXPECT_EQ(poll(id, a)["status"], "admin_confirmation");

  EXPECT_EQ(call("onlineRoom_start", b, {{"roomID", id}, {"initData", initData}}).status, 403);
  Json wrongOrder = initData;
  // Leaves out c, who was chosen and has confirmed; the order has to cover the chosen players.
  wrongOrder["order"] = {a.uid, b.uid};
  EXPECT_EQ(call("onlineRoom_start", a, {{"roomID", id}, {"initData", wrongOrder}}).status, 400);
  // Moves the clock off kStartMs, so that the times checked below can only come from the start
  // call.
  advance(500);
  const auto start = call("onlineRoom_start", a, {{"roomID", id}, {"initData", initData}});
  EXPECT_EQ(start.status, 200) << start.body;
  EXPECT_EQ(start.json()["event"], "OnlineRoom_start");
  record = poll(id, a);
  EXPECT_EQ(record["status"], "playing");
  // Read as b, to show that a player other than the admin can reach the game node.
  const Json node = db("GET", "games", id, b.idToken).json();
  const std::int64_t now = kStartMs + 500;
  EXPECT_EQ(node["data"], (Json{{"order", players}, {"playerTurn", a.uid}, {"timestamp", now}}));
  // Each chosen player gets a key with the start time; late, a viewer who was not chosen, gets
  // none.
  EXPECT_EQ(node["players"], (Json{{a.uid, now}, {b.uid, now}, {c.uid, now}}));
}

TEST_F(RoomCycle, ARefusalReturnsTheRoomToWaiting) {
  const TestUser a = signUp(), b = signUp();
  const std::string id = create(a, "R", 0);
  poll(id, b);
  call("onlineRoom_startRequest", a, {{"roomID", id}, {"playerList", {a.uid, b.uid}}});
  // One "no" is enough to call off the whole request, although the admin already counts as
  // confirmed.
  EXPECT_EQ(call("onlineRoom_confirmation", b, {{"roomID", id}, {"confirmation", 0}}).status, 200);
  const Json record = poll(id, a);
  EXPECT_EQ(record["status"], "waiting");
  EXPECT_FALSE(record.contains("confirmed"));
}

TEST_F(RoomCycle, ChatIsForViewersAndKeepsTheNewestFiftyFirst) {
  const TestUser a = signUp(), b = signUp();
  const std::string id = create(a, "R", 0);
  // b is signed in but has not polled the room, so is no viewer of it.
  EXPECT_EQ(call("onlineRoom_chat", b, {{"roomID", id}, {"msg", "hi"}}).status, 403);
  // Sends m0 to m51. With 50 kept, m0 and m1 drop out, so index 0 holds m51 and index 49 holds m2.
  for (int i = 0; i < 52; ++i) {
    ASSERT_EQ(call("onlineRoom_chat", a, {{"roomID", id}, {"msg", "m" + std::to_string(i)}}).status, 200);
  }
  const Json chat = poll(id, a)["chat"];
  ASSERT_EQ(chat.size(), 50u);
  EXPECT_EQ(chat[0], (Json{{"player", a.uid}, {"msg", "m51"}}));
  EXPECT_EQ(chat[49]["msg"], "m2");
}

TEST_F(RoomCycle, OnlyTheAdminChangesPrivacyOrRemovesTheRoom) {
  const TestUser a = signUp(), b = signUp();
  const std::string id = create(a, "R", 0);
  // Makes b a viewer, so the 403s below come from not being the admin rather than from being a
  // stranger to the room.
  poll(id, b);
  EXPECT_EQ(call("onlineRoom_setPrivate", b, {{"roomID", id}, {"private_", 1}}).status, 403);
  EXPECT_EQ(call("onlineRoom_remove", b, {{"roomID", id}}).status, 403);
  EXPECT_EQ(call("onlineRoom_setPrivate", a, {{"roomID", id}, {"private_", 1}}).status, 200);
  EXPECT_TRUE(poll(id, b).contains("private_"));
  EXPECT_EQ(call("onlineRoom_setPrivate", a, {{"roomID", id}, {"private_", 0}}).status, 200);
  EXPECT_FALSE(poll(id, b).contains("private_"));
  EXPECT_EQ(call("onlineRoom_remove", a, {{"roomID", id}}).status, 200);
  EXPECT_EQ(call("onlineRoom_viewer", b, {{"roomID", id}}).json()["error"], "not_exists");
}

TEST_F(RoomCycle, CallsNeedAValidTokenAndAWellFormedBody) {
  const TestUser a = signUp();
  // A user who never signed up and so has no valid token.
  TestUser nobody;
  const auto noToken = call("onlineRoom_viewer", nobody, {{"roomID", "AAAAA"}});
  EXPECT_EQ(noToken.status, 401);
  EXPECT_EQ(noToken.json()["event"], "OnlineRoom_viewer") << "the poll re-arms on any reply";
  // The body is valid JSON, but an array where an object is needed.
  EXPECT_EQ(httpRequest("POST", url("/functions/onlineRoom_create"), "[1]").status, 400);
  EXPECT_EQ(call("onlineRoom_nothing", a).status, 404);
  EXPECT_EQ(call("onlineRoom_create", a, {{"name", 5}}).status, 400);
  EXPECT_EQ(call("onlineRoom_create", a, {{"name", "x"}, {"matchInitData", {{"maxPlayers", 9}}}}).status,
            400);
}

TEST_F(RoomCycle, RoomsSurviveARestart) {
  const TestUser a = signUp(), b = signUp();
  const std::string id = create(a, "Kept", 0);
  poll(id, b);
  stopServer();
  startServer();
  // Only b polls after the restart, so a's place among the viewers and as admin must come from
  // storage.
  const Json record = poll(id, b);
  EXPECT_EQ(record["name"], "Kept");
  EXPECT_EQ(record["admin"]["uid"], a.uid);
  EXPECT_EQ(record["viewers"].size(), 2u);
}

// Polls that only refresh a viewer's time are not each written, but the times kept are never
// so old that a restart drops viewers who kept polling.
TEST_F(RoomCycle, ViewersWhoKeptPollingStayThroughARestart) {
  const TestUser a = signUp(), b = signUp();
  const std::string id = create(a, "Kept", 0);
  poll(id, b);
  // The 15 s of polling outlast the viewer timeout, so the times stored when the two joined would
  // not be enough to keep them.
  for (int i = 0; i < 15; ++i) {
    advance(1000);
    poll(id, a);
    poll(id, b);
  }
  const std::int64_t lastPoll = kStartMs + 15'000;
  stopServer();
  startServer();
  // A stored time may lag behind the last poll by up to kPollTimeSaveMs. Waiting the timeout less
  // that lag is the longest wait after which both viewers must still be present.
  advance(Room::kViewerTimeoutMs - RoomTable::kPollTimeSaveMs);
  housekeep();
  // Only a polls here, so b's presence rests on the stored time alone.
  const auto r = call("onlineRoom_viewer", a, {{"roomID", id}});
  const Json record = r.json()["onlineRoom"];
  ASSERT_TRUE(record["viewers"].contains(b.uid)) << r.body;
  EXPECT_GE(record["viewers"][b.uid].get<std::int64_t>(), lastPoll - RoomTable::kPollTimeSaveMs);
  EXPECT_EQ(record["admin"]["uid"], a.uid);
}

TEST_F(RoomCycle, ServerTimestampAndCountry) {
  const TestUser a = signUp();
  const auto time = call("server_timestamp", a);
  EXPECT_EQ(time.json()["timestamp"], kStartMs);
  const auto country = call("geoLocation_set", a);
  EXPECT_EQ(country.status, 200);
  // The reply is the bare country code, not a JSON object.
  EXPECT_EQ(country.body, "US");
  EXPECT_EQ(db("GET", "main", "Users/" + a.uid + "/country", a.idToken).json(), "US");
  stopServer();
  // A different default tells a stored country from a newly found one: a keeps US, while a new
  // user gets ES.
  settings_.defaultCountry = "ES";
  startServer();
  EXPECT_EQ(call("geoLocation_set", a).body, "US") << "a stored country is kept";
  EXPECT_EQ(call("geoLocation_set", signUp()).body, "ES");
}

TEST_F(RoomCycle, ALoopbackCallerGetsTheDefaultCountryWhateverTheDatabaseSays) {
  MmdbWriter places;
  // Both IPv4 loopback and the whole IPv6 range map to DE, so a lookup would give DE whichever way
  // the test connects. The answer ES shows that the database was not used.
  places.add("127.0.0.0/8", "DE");
  places.add("::/0", "DE");
  places.writeTo(dataDir_ / "country.mmdb");
  stopServer();
  settings_.geoipDatabase = (dataDir_ / "country.mmdb").string();
  settings_.defaultCountry = "ES";
  startServer();
  const TestUser a = signUp();
  const auto country = call("geoLocation_set", a);
  EXPECT_EQ(country.status, 200);
  EXPECT_EQ(country.body, "ES");
  EXPECT_EQ(db("GET", "main", "Users/" + a.uid + "/country", a.idToken).json(), "ES");
}

}  // namespace
}  // namespace qv::server::testing
