/*
 * Runs the single-reply database calls from a test client to a test server and checks the events
 * that come back. One fixture signs in client "a", whose own record is the place most tests write
 * to; a table of values is written there and read back. A second fixture starts a game for two of
 * three signed-in clients and runs a table of calls that the access rules must refuse. Calls only
 * return ids, so the tests wait for each reply through replyTo().
 */
#include "engine/cloud/database_client.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/testing/online_test_support.h"

namespace qv::testing {
namespace {

constexpr std::int64_t kHour = 3600 * 1000;

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of its raw bytes. The constraint keeps it away from types without a `name`.
template <typename Case>
requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

class DatabaseClientTest : public OnlineTest {
 protected:
  // Signing in is part of the set-up because the database refuses calls made without it, as a test
  // below shows.
  void SetUp() override {
    OnlineTest::SetUp();
    a_ = &addClient("a");
    signIn(*a_);
  }
  DatabaseClient& db() { return a_->db(); }
  const std::string& main() { return db().mainInstance(); }
  // Paths below the client's own record, where the rules let it write.
  std::string mine(const std::string& below) { return a_->record() + "/" + below; }
  // Waits for the reply to `id`, so calls wrapped in done() run strictly one after another.
  AsyncEvent done(RequestId id) { return replyTo(*a_, id); }
  // The value at `path` of the main instance, read through the client.
  json readBack(const std::string& path) {
    // Uses EXPECT below, since GoogleTest's fatal ASSERT macros do not compile in a function that
    // returns a value.
    const AsyncEvent reply = done(db().read(main(), path));
    EXPECT_EQ(reply.status, AsyncStatus::Completed);
    return reply.value;
  }

  TestClient* a_ = nullptr;
};

// One row of the round trip: what is sent, and the form the database keeps, which may differ.
struct ValueCase {
  const char* name;
  json written;
  json stored;  // as a read gives it back
};

class DatabaseValueTest : public DatabaseClientTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DatabaseValueTest, WriteEchoesAndReadGivesBackWhatTheDatabaseKeeps) {
  const AsyncEvent written = done(db().write(main(), mine("value"), GetParam().written));
  ASSERT_EQ(written.status, AsyncStatus::Completed) << written.body;
  EXPECT_EQ(written.kind, AsyncKind::Database);
  EXPECT_EQ(written.type, "write");
  EXPECT_EQ(written.httpStatus, 200);
  // The echo is compared with `stored`, not `written`: the reply to a write already shows the
  // value as the database keeps it.
  EXPECT_EQ(written.value, GetParam().stored);
  EXPECT_EQ(readBack(mine("value")), GetParam().stored);
}

// The rows where the two differ show the storage rules. Null members and empty objects vanish, so
// {"a": {}} leaves nothing and reads as null. Keys "0" and "2" fill two of three slots and read as
// an array with a null in the gap, while "0" and "5" fill two of six and stay an object.
INSTANTIATE_TEST_SUITE_P(
    Values, DatabaseValueTest,
    ::testing::Values(
        ValueCase{"Text", "hi", "hi"},
        ValueCase{"NumbersAndTruth",
                  {{"i", 3}, {"f", 2.5}, {"t", true}},
                  {{"i", 3}, {"f", 2.5}, {"t", true}}},
        ValueCase{"EmptyObjectDoesNotExist", {{"a", json::object()}}, nullptr},
        ValueCase{"NullMembersDrop", {{"a", 1}, {"b", nullptr}}, {{"a", 1}}},
        ValueCase{"Array", {"x", "y", "z"}, {"x", "y", "z"}},
        ValueCase{"ArrayWithANull", {"a", nullptr, "c"}, {"a", nullptr, "c"}},
        ValueCase{"DenseIndexKeysReadAsAnArray", {{"0", "a"}, {"2", "c"}}, {"a", nullptr, "c"}},
        ValueCase{
            "SparseIndexKeysStayAnObject", {{"0", "a"}, {"5", "b"}}, {{"0", "a"}, {"5", "b"}}},
        ValueCase{"TextOutsideAscii", "ñandú Ёж", "ñandú Ёж"}),
    [](const auto& row) { return std::string(row.param.name); });

// Nothing at a path is a successful reply with a null value, not a failure.
TEST_F(DatabaseClientTest, AMissingLocationReadsAsNull) {
  const AsyncEvent reply = done(db().read(main(), mine("nothing/here")));
  EXPECT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_EQ(reply.type, "read");
  EXPECT_TRUE(reply.value.is_null());
}

// One placeholder is a direct member and the other sits in an array inside an object. The inner
// list starts with a number, so nlohmann::json builds an array from it and not a key and value
// pair.
TEST_F(DatabaseClientTest, TheServerTimePlaceholderIsResolvedAnywhereInTheValue) {
  const json value = {{"at", DatabaseClient::serverTimestamp()},
                      {"deep", {{"list", {1, DatabaseClient::serverTimestamp()}}}}};
  const AsyncEvent reply = done(db().write(main(), mine("times"), value));
  ASSERT_EQ(reply.status, AsyncStatus::Completed);
  // An exact comparison is possible because the server's clock stands still during the call.
  EXPECT_EQ(reply.value["at"], serverNowMs());
  EXPECT_EQ(reply.value["deep"]["list"], (json{1, serverNowMs()}));
}

TEST_F(DatabaseClientTest, WritingNullDeletes) {
  ASSERT_EQ(done(db().write(main(), mine("gone"), {{"a", 1}})).status, AsyncStatus::Completed);
  // The nullptr travels as the JSON text "null" in a PUT, not as a DELETE request.
  const AsyncEvent reply = done(db().write(main(), mine("gone"), nullptr));
  EXPECT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_TRUE(readBack(mine("gone")).is_null());
}

// Each key is a path of its own: "p/x" changes x to 10 and leaves y at 2, "q/r" creates q on the
// way, and null removes "drop". "keep" is not named and stays 1.
TEST_F(DatabaseClientTest, UpdateMergesEveryPathItNames) {
  ASSERT_EQ(
      done(db().write(main(), mine("u"), {{"keep", 1}, {"drop", 2}, {"p", {{"x", 1}, {"y", 2}}}}))
          .status,
      AsyncStatus::Completed);
  const AsyncEvent reply =
      done(db().update(main(), mine("u"), {{"p/x", 10}, {"q/r", "new"}, {"drop", nullptr}}));
  ASSERT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_EQ(reply.type, "update");
  EXPECT_EQ(readBack(mine("u")),
            (json{{"keep", 1}, {"p", {{"x", 10}, {"y", 2}}}, {"q", {{"r", "new"}}}}));
}

TEST_F(DatabaseClientTest, ExistsIsAShallowReadAndRemoveDeletes) {
  // Asks about the whole record, so a write to the nickname below it is enough to turn the answer
  // from false to true.
  const auto exists = [&] {
    const AsyncEvent reply = done(db().exists(main(), a_->record()));
    EXPECT_EQ(reply.status, AsyncStatus::Completed);
    EXPECT_EQ(reply.type, "exists");
    return reply.value;
  };
  EXPECT_EQ(exists(), false);
  ASSERT_EQ(done(db().write(main(), mine("nickname"), "A")).status, AsyncStatus::Completed);
  EXPECT_EQ(exists(), true);
  const AsyncEvent removed = done(db().remove(main(), a_->record()));
  EXPECT_EQ(removed.status, AsyncStatus::Completed);
  EXPECT_EQ(removed.type, "remove");
  EXPECT_EQ(exists(), false);
}

// The first push is answered before the second is made, so the keys must sort in that order.
TEST_F(DatabaseClientTest, PushAddsUnderNewKeysInTheOrderMade) {
  const AsyncEvent first = done(db().push(main(), mine("log"), "one"));
  const AsyncEvent second = done(db().push(main(), mine("log"), "two"));
  ASSERT_EQ(first.status, AsyncStatus::Completed);
  // A missing "name" gives "" here, which then fails the length check instead of throwing.
  const std::string k1 = first.value.value("name", ""), k2 = second.value.value("name", "");
  EXPECT_EQ(k1.size(), 20u);
  EXPECT_LT(k1, k2);
  EXPECT_EQ(readBack(mine("log")), (json{{k1, "one"}, {k2, "two"}}));
}

TEST_F(DatabaseClientTest, WritesReachTheDatabaseInTheOrderTheyWereMade) {
  std::vector<RequestId> writes;
  // All twenty writes, and the read after them, are issued before any reply is awaited, so they
  // are under way together. The last write stores 19, and a read that overtook it would see a
  // smaller number or null.
  for (int i = 0; i < 20; ++i) writes.push_back(db().write(main(), mine("count"), i));
  const RequestId read = db().read(main(), mine("count"));
  for (const RequestId id : writes) EXPECT_EQ(done(id).status, AsyncStatus::Completed);
  EXPECT_EQ(done(read).value, 19) << "the read sees every write made before it";
}

// The 400 tells this apart from a rule's refusal, which is a 401: the path itself is rejected
// before the question of access to "versions" decides anything.
TEST_F(DatabaseClientTest, AKeyCannotClimbOutOfItsPath) {
  const AsyncEvent reply = done(db().write(main(), mine("../../versions/depressed"), 0));
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(reply.httpStatus, 400);
}

// This client never signs in, yet its call still ends in an ordinary failed event rather than
// waiting forever.
TEST_F(DatabaseClientTest, WithoutASignInEveryCallIsRefused) {
  TestClient& stranger = addClient("stranger");
  const AsyncEvent reply = replyTo(stranger, stranger.db().read(main(), a_->record()));
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(reply.httpStatus, 401);
}

// Only the server's clock moves, so the client sees no reason to renew the token and sends it. The
// server's 401 and its error body must reach the game unchanged.
TEST_F(DatabaseClientTest, ATokenTheServerHoldsExpiredIsRefused) {
  advanceServerClock(2 * kHour);  // the game's clock still holds the token good
  const AsyncEvent reply = done(db().read(main(), a_->record()));
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(reply.httpStatus, 401);
  EXPECT_EQ(reply.value, (json{{"error", "Permission denied"}}));
}

// Calls the access rules refuse, with a started game of players A and B; C is no player.
struct RefusalCase {
  const char* name;
  char caller;
  bool games;        // on the games instance, else the main one
  const char* path;  // {a} {b} {c}: the players' user ids, {room}: the game node
  // Selects write() with `value`; when false the row is a read() and `value` is ignored.
  bool writes;
  json value;
};

// Needs three clients, so it builds on OnlineTest directly instead of the one-client fixture
// above.
class DatabaseRefusalTest : public OnlineTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    for (char who : {'a', 'b', 'c'}) {
      players_[who] = &addClient(std::string(1, who));
      signIn(*players_[who]);
    }
    // Returns the game's node and fills games_ with the address of the instance that holds it.
    // Both players must be signed in by now.
    room_ = startGame({players_['a'], players_['b']}, &games_);
  }
  // Fills in names known only at run time: "{room}/players/{b}" becomes the game node, "/players/"
  // and B's user id.
  std::string expand(std::string path) {
    const std::pair<std::string, std::string> names[] = {{"{a}", players_['a']->uid()},
                                                         {"{b}", players_['b']->uid()},
                                                         {"{c}", players_['c']->uid()},
                                                         {"{room}", room_}};
    for (const auto& [name, value] : names) {
      // Searches from the start after each replacement, which ends as long as no value contains
      // its own placeholder.
      for (auto at = path.find(name); at != std::string::npos; at = path.find(name)) {
        path.replace(at, name.size(), value);
      }
    }
    return path;
  }

  std::map<char, TestClient*> players_;
  std::string room_, games_;
};

TEST_P(DatabaseRefusalTest, IsAFailedReplyWithPermissionDenied) {
  const RefusalCase& row = GetParam();
  TestClient& caller = *players_[row.caller];
  // The games address comes from startGame(), the main one from the caller's own settings.
  const std::string instance = row.games ? games_ : caller.db().mainInstance();
  const std::string path = expand(row.path);
  const RequestId id =
      row.writes ? caller.db().write(instance, path, row.value) : caller.db().read(instance, path);
  const AsyncEvent reply = replyTo(caller, id);
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(reply.httpStatus, 401);
  EXPECT_EQ(reply.value, (json{{"error", "Permission denied"}}));
}

// A holds the first turn, so B's write to "data" is out of turn even though B is a player. A
// presence value of 1 is refused even under A's own id, being far from the server's time. The last
// row writes null, which is a deletion. An empty path addresses the root of the database.
INSTANTIATE_TEST_SUITE_P(
    Rules, DatabaseRefusalTest,
    ::testing::Values(
        RefusalCase{"AnotherPlayersRecord", 'a', false, "Users/{b}/nickname", true, "mine"},
        RefusalCase{"OwnCountry", 'a', false, "Users/{a}/country", true, "FR"},
        RefusalCase{"Versions", 'a', false, "versions/depressed", true, 0},
        RefusalCase{"TheWholeDatabase", 'a', false, "", false, nullptr},
        RefusalCase{"NonPlayerReadsTheGame", 'c', true, "{room}", false, nullptr},
        RefusalCase{"ForgedPresence", 'a', true, "{room}/players/{b}", true, 1},
        RefusalCase{"NonPlayerAddsItsPresence", 'c', true, "{room}/players/{c}", true, 1},
        RefusalCase{"NonPlayerWritesTheDocument", 'c', true, "{room}/data", true, json{{"x", 1}}},
        RefusalCase{"OutOfTurnWritesTheDocument", 'b', true, "{room}/data", true, json{{"x", 1}}},
        RefusalCase{"PresenceFarFromTheServerClock", 'a', true, "{room}/players/{a}", true, 1},
        RefusalCase{"ChatByAClient", 'a', true, "{room}/chat", true, json{{"0", "hi"}}},
        RefusalCase{"DeletingTheNodeWhileOthersPlay", 'a', true, "{room}", true, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// The counterpart to the table: it shows that the same places accept the right caller, so the
// refusals do not come from a broken set-up. It shares the fixture but must not call GetParam(),
// which only works in a TEST_P.
TEST_F(DatabaseRefusalTest, PlayersMayWriteTheirPresenceAndTheTurnHolderTheDocument) {
  TestClient& a = *players_['a'];
  const auto presence = replyTo(
      a, a.db().write(games_, room_ + "/players/" + a.uid(), DatabaseClient::serverTimestamp()));
  EXPECT_EQ(presence.status, AsyncStatus::Completed);
  // Presence is accepted here because the database fills in its own time, where the fixed 1 in the
  // table is refused.
  EXPECT_EQ(presence.value, serverNowMs());
  TestClient& b = *players_['b'];
  // The order matters: B's update is allowed only because A's, already answered, has made B the
  // turn holder.
  EXPECT_EQ(replyTo(a, a.db().update(games_, room_ + "/data", {{"playerTurn", b.uid()}})).status,
            AsyncStatus::Completed);
  EXPECT_EQ(replyTo(b, b.db().update(games_, room_ + "/data", {{"playerTurn", a.uid()}})).status,
            AsyncStatus::Completed)
      << "the turn passed to b";
}

}  // namespace
}  // namespace qv::testing
