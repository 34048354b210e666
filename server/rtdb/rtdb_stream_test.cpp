/*
 * Checks the event streams from the client's side: the first put, the later changes as seen from
 * the listened location, and the ways in which a stream is refused or ended. Tests open a stream,
 * change data with ordinary requests and read the events in order. Since next() takes the
 * following event, an event that should not have been sent shows up as a mismatch in the next
 * expectation.
 */
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

class DatabaseStream : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    user_ = signUp();
    home_ = "Users/" + user_.uid;
  }
  std::unique_ptr<EventStream> listen(const std::string& instance, const std::string& path,
                                      const TestUser& user) {
    return std::make_unique<EventStream>(dbUrl(instance, path, user.idToken));
  }
  // The path expected is relative to the location listened to, so "/" is that location itself. A
  // failed ASSERT leaves only this helper; the test goes on.
  static void expectEvent(EventStream& s, const std::string& name, const std::string& path,
                          const Json& data) {
    const auto e = s.next();
    ASSERT_TRUE(e) << "no " << name << " event for " << path;
    EXPECT_EQ(e->name, name);
    EXPECT_EQ(e->data.value("path", ""), path);
    EXPECT_EQ(e->data["data"], data);
  }
  TestUser user_;
  std::string home_;
};

TEST_F(DatabaseStream, FirstPutThenEveryChange) {
  db("PUT", "main", home_, user_.idToken, R"({"nickname":"a","photo":"Spr_profile_1"})");
  auto s = listen("main", home_, user_);
  expectEvent(*s, "put", "/", Json::parse(R"({"nickname":"a","photo":"Spr_profile_1"})"));
  EXPECT_EQ(s->contentType(), "text/event-stream; charset=utf-8");
  db("PUT", "main", home_ + "/nickname", user_.idToken, R"("b")");
  expectEvent(*s, "put", "/nickname", "b");
  // The patch arrives as one event with its keys unsplit, "list/0" included, and not as one put
  // per location.
  db("PATCH", "main", home_, user_.idToken, R"({"photo":"x","list/0":1})");
  expectEvent(*s, "patch", "/", Json::parse(R"({"photo":"x","list/0":1})"));
  db("DELETE", "main", home_ + "/list", user_.idToken);
  expectEvent(*s, "put", "/list", nullptr);
  db("PUT", "main", home_, user_.idToken, R"({"t":{".sv":"timestamp"}})");
  expectEvent(*s, "put", "/", Json{{"t", kStartMs}});
}

TEST_F(DatabaseStream, ListenerBelowAWriteSeesOnlyItsOwnChanges) {
  auto s = listen("main", home_ + "/a/b", user_);
  expectEvent(*s, "put", "/", nullptr);
  // The write is made two levels above the listener, which gets only the part at a/b, as a put of
  // its own root.
  db("PUT", "main", home_, user_.idToken, R"({"a":{"b":5,"c":1}})");
  expectEvent(*s, "put", "/", 5);
  // This sibling must send nothing: the next event read is already the patch, whose keys have lost
  // their "b/" as seen from here.
  db("PUT", "main", home_ + "/a/c", user_.idToken, "2");
  db("PATCH", "main", home_ + "/a", user_.idToken, R"({"b/x":1,"b/y":2})");
  expectEvent(*s, "patch", "/", Json::parse(R"({"x":1,"y":2})"));
  // Replacing the record without "a" removes the listened value, which arrives as a null.
  db("PUT", "main", home_, user_.idToken, R"({"z":1})");
  expectEvent(*s, "put", "/", nullptr);
}

TEST_F(DatabaseStream, UnchangedWritesSendNothing) {
  db("PUT", "main", home_ + "/v", user_.idToken, "1");
  auto s = listen("main", home_, user_);
  expectEvent(*s, "put", "/", Json{{"v", 1}});
  // Writing the same 1 again must stay silent; an event for it would be read below in place of the
  // 2.
  db("PUT", "main", home_ + "/v", user_.idToken, "1");
  db("PUT", "main", home_ + "/v", user_.idToken, "2");
  expectEvent(*s, "put", "/v", 2);
}

TEST_F(DatabaseStream, RefusedListenersGetAnErrorNotAStream) {
  const TestUser other = signUp();
  std::string room = startGame({user_, other});
  const TestUser outsider = signUp();
  // The outsider has a valid token but no seat in the game, while the next listener has no token
  // at all. Both get a plain 401.
  auto refused = listen("games", room, outsider);
  EXPECT_TRUE(refused->ended());
  EXPECT_EQ(refused->status(), 401);
  auto noToken = std::make_unique<EventStream>(url("/db/main/" + home_ + ".json"));
  EXPECT_TRUE(noToken->ended());
  EXPECT_EQ(noToken->status(), 401);
}

TEST_F(DatabaseStream, CancelWhenTheReadIsNoLongerAllowed) {
  const TestUser other = signUp();
  const std::string room = startGame({user_, other});
  auto mine = listen("games", room, user_);
  auto theirs = listen("games", room, other);
  ASSERT_EQ(mine->next()->name, "put");
  ASSERT_EQ(theirs->next()->name, "put");
  // The other player leaves; this one, now alone, deletes the node.
  ASSERT_EQ(call("onlineRoom_game_exit", other,
                 {{"roomID", room}, {"game_url", poll(room, user_).value("game_url", "")}})
                .status,
            200);
  EXPECT_EQ(theirs->next()->name, "put") << "still a member through the order";
  // Deleting the node removes the game's seats with it, so the other listener may no longer read
  // there: it gets "cancel" instead of a put of null, and its stream ends.
  EXPECT_EQ(db("DELETE", "games", room, user_.idToken).status, 200);
  const auto e = theirs->next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "cancel");
  EXPECT_TRUE(theirs->ended());
}

TEST_F(DatabaseStream, ExpiredTokenEndsTheStreamWithAuthRevoked) {
  auto s = listen("main", home_, user_);
  ASSERT_EQ(s->next()->name, "put");
  // An hour takes the token past its expiry, and the housekeeping then ends the stream.
  advance(3600 * 1000);
  housekeep();
  const auto e = s->next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "auth_revoked");
  EXPECT_TRUE(s->ended());
}

TEST_F(DatabaseStream, StreamsPerUserAreLimited) {
  stopServer();
  settings_.maxStreamsPerUser = 2;
  startServer();
  user_ = signUp();
  home_ = "Users/" + user_.uid;
  auto a = listen("main", home_, user_);
  auto b = listen("main", home_, user_);
  // Waiting for both first events makes sure the two streams are counted before the third is
  // tried.
  ASSERT_TRUE(a->next());
  ASSERT_TRUE(b->next());
  auto c = listen("main", home_, user_);
  EXPECT_TRUE(c->ended());
  EXPECT_EQ(c->status(), 429);
  a->close();
  // The closed stream's place is freed once the server has seen the connection end.
  for (int i = 0; i < 50; ++i) {
    auto d = listen("main", home_, user_);
    // A stream refused with 429 yields no event, so the loop tries again, up to 50 times; the
    // first event received means the place was free.
    if (d->next(std::chrono::milliseconds(200))) return;
  }
  ADD_FAILURE() << "a closed stream's place was not freed";
}

}  // namespace
}  // namespace qv::server::testing
