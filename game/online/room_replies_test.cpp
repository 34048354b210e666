/*
 * Feeds literal reply bodies to the readers and checks both the fields read and the cases where
 * nothing may be read. The viewer replies run from a table of status, body and expected fields;
 * the search and create replies have their own tests. Malformed input matters as much here as good
 * input, since callers tell "no answer" from "an empty answer" by these results.
 */
#include "game/online/room_replies.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

using nlohmann::json;

TEST(ViewerReply, ReadsWhatThePollActsOn) {
  struct Case {
    const char* what;
    int http;
    const char* body;
    bool isPollReply, ok, roomGone, hasRecord;
    const char* roomID;
  };
  // The 403 row carries an id and a record on purpose: both must be ignored, while isPollReply
  // stays true. In the gone row ok is true as well, because the error is part of a normal 200
  // answer.
  const Case cases[] = {
      {"a record", 200, R"({"event":"OnlineRoom_viewer","roomID":"AB12C","onlineRoom":{"status":"waiting"}})", true,
       true, false, true, "AB12C"},
      {"gone", 200, R"({"event":"OnlineRoom_viewer","roomID":"AB12C","error":"not_exists"})", true, true, true, false,
       "AB12C"},
      {"refused by the service: re-armed, nothing read", 403,
       R"({"event":"OnlineRoom_viewer","roomID":"X","onlineRoom":{}})", true, false, false, false, ""},
      {"another event", 200, R"({"event":"OnlineRoom_start"})", false, false, false, false, ""},
      {"no event", 200, R"({"roomID":"AB12C"})", false, false, false, false, ""},
      {"not JSON", 502, "<html>Bad Gateway</html>", false, false, false, false, ""},
      {"record not an object", 200, R"({"event":"OnlineRoom_viewer","onlineRoom":[1]})", true, true, false, false,
       ""},
      {"trailing text", 200, R"({"event":"OnlineRoom_viewer"} x)", false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    const ViewerReply r = readViewerReply(c.http, c.body);
    EXPECT_EQ(r.isPollReply, c.isPollReply) << c.what;
    EXPECT_EQ(r.ok, c.ok) << c.what;
    EXPECT_EQ(r.roomGone, c.roomGone) << c.what;
    EXPECT_EQ(r.record.has_value(), c.hasRecord) << c.what;
    EXPECT_EQ(r.roomID, c.roomID) << c.what;
    // A reason is given exactly when the body is no poll reply, so the 403 row must have an empty
    // one.
    EXPECT_EQ(r.why.empty(), c.isPollReply) << c.what;
  }
}

TEST(SearchReply, ListsEachRoomWithItsCountAndSettings) {
  const auto rooms = readSearchList(R"({"list":{
      "AAAAA":{"name":"Ann","viewers":{"a":1,"b":2},"matchInitData":{"rules":2,"maxPlayers":3}},
      "BBBBB":{"name":"Bob"},
      "CCCCC":{"name":7,"viewers":[1,2],"matchInitData":{"rules":9}}}})");
  ASSERT_TRUE(rooms.has_value());
  // Stops here on a wrong count, as the loop below indexes three entries.
  ASSERT_EQ(rooms->size(), 3u);
  struct Expect {
    const char* roomID;
    const char* name;
    int viewers, rules, maxPlayers;
  };
  // BBBBB lacks viewers and settings, so it shows 0 viewers, rules -1 and 4 players. CCCCC has
  // them in bad form: a numeric name, viewers as an array and rules 9 end in the same defaults,
  // with an empty name.
  const Expect expected[] = {{"AAAAA", "Ann", 2, 2, 3}, {"BBBBB", "Bob", 0, -1, 4}, {"CCCCC", "", 0, -1, 4}};
  for (std::size_t i = 0; i < 3; ++i) {
    const RoomListing& r = (*rooms)[i];
    EXPECT_EQ(r.roomID, expected[i].roomID);
    EXPECT_EQ(r.name, expected[i].name) << r.roomID;
    EXPECT_EQ(r.viewerCount, expected[i].viewers) << r.roomID;
    EXPECT_EQ(r.rules, expected[i].rules) << r.roomID;
    EXPECT_EQ(r.maxPlayers, expected[i].maxPlayers) << r.roomID;
  }
}

TEST(SearchReply, WithoutAListThereIsNothingToShow) {
  // The last body hides a valid list inside an array; the top level must itself be an object.
  for (const char* body : {R"({})", R"({"list":[]})", R"({"list":"x"})", "nonsense", R"([{"list":{}}])"}) {
    EXPECT_FALSE(readSearchList(body).has_value()) << body;
  }
  // An empty list is still an answer: it gives a vector with no rooms, which differs from no
  // value.
  const auto empty = readSearchList(R"({"list":{}})");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(CreateReply, ReadsTheNewRoomsId) {
  EXPECT_EQ(readCreatedRoomID(R"({"roomID":"Q1W2E"})"), "Q1W2E");
  // An empty id is refused like a missing or numeric one.
  for (const char* body : {R"({"roomID":""})", R"({"roomID":5})", R"({})", "", "[]"}) {
    EXPECT_FALSE(readCreatedRoomID(body).has_value()) << body;
  }
}

}  // namespace
}  // namespace qv::game
