/*
 * Checks that deltas taken from one shared room can be combined, and that poll times neither
 * revive viewers nor go back. The first test is a table: each case makes two edits on separate
 * copies of base(), turns them into deltas and applies them in both orders. The second test builds
 * a whole room from nothing and then applies poll times to a room that has lost a viewer.
 */
#include "server/rooms/room_delta.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv::server {
namespace {

Json viewer(const std::string& uid, std::int64_t joined, std::int64_t poll) {
  return {{"uid", uid}, {"joined", joined}, {"poll", poll}};
}

// Returns a fresh room on each call, so an edit in one case cannot leak into another.
Json base() {
  return {{"id", "R1"},
          {"status", "confirmations"},
          {"admin", "a"},
          {"confirmed", {{"a", 1}, {"b", 0}, {"c", 0}}},
          {"viewers", Json::array({viewer("a", 1, 5), viewer("b", 2, 5), viewer("c", 3, 5)})},
          {"chat", Json::array({{{"player", "a"}, {"msg", "hi"}}})}};
}

// Two changes made from the same room at once (as two instances make them) and applied to it
// in either order end alike, and each keeps what it changed.
TEST(RoomDelta, ChangesMadeAtOnceMergeInEitherOrder) {
  struct Case {
    const char* what;
    std::function<void(Json&)> first;
    std::function<void(Json&)> second;
    std::function<void(const Json&)> check;
    bool sameEitherWay = true;  // messages sent at once may stand in either order
  };
  const Case cases[] = {
      {"two confirmations", [](Json& r) { r["confirmed"]["b"] = 1; },
       [](Json& r) { r["confirmed"]["c"] = 1; },
       [](const Json& r) { EXPECT_EQ(r["confirmed"], (Json{{"a", 1}, {"b", 1}, {"c", 1}})); }},
      {"a join and a leave",
       [](Json& r) { r["viewers"].push_back(viewer("d", 9, 9)); },
       [](Json& r) { r["viewers"].erase(1); },
       [](const Json& r) {
         // erase(1) took out b, and d joined at 9, after c at 3, so the sorted list is a, c, d in
         // both orders.
         EXPECT_EQ(r["viewers"], Json::array({viewer("a", 1, 5), viewer("c", 3, 5),
                                              viewer("d", 9, 9)}));
       }},
      {"two messages",
       [](Json& r) { r["chat"].insert(r["chat"].begin(), Json{{"player", "b"}, {"msg", "x"}}); },
       [](Json& r) { r["chat"].insert(r["chat"].begin(), Json{{"player", "c"}, {"msg", "y"}}); },
       [](const Json& r) { EXPECT_EQ(r["chat"].size(), 3u); }, false},
  };
  for (const auto& c : cases) {
    Json one = base();
    Json two = base();
    c.first(one);
    c.second(two);
    const Json d1 = roomDelta(base(), one);
    const Json d2 = roomDelta(base(), two);
    // The delta applied second meets a room its maker never saw, as happens between two instances.
    const Json oneThenTwo = applyRoomDelta(applyRoomDelta(base(), d1), d2);
    const Json twoThenOne = applyRoomDelta(applyRoomDelta(base(), d2), d1);
    SCOPED_TRACE(c.what);
    c.check(oneThenTwo);
    c.check(twoThenOne);
    if (c.sameEitherWay) {
      EXPECT_EQ(oneThenTwo, twoThenOne);
    }
  }
}

TEST(RoomDelta, ANewRoomIsWholeAndAGoneViewerStaysGoneUnderPollTimes) {
  // With null on both sides, each key goes through "set" and has to come back unchanged.
  EXPECT_EQ(applyRoomDelta(Json(), roomDelta(Json(), base())), base());
  Json left = base();
  // Index 2 is c. It is still in `polled`, so the delta carries a poll time for a viewer that
  // `left` no longer has.
  left["viewers"].erase(2);
  Json polled = base();
  polled["viewers"][2]["poll"] = 50;
  polled["viewers"][0]["poll"] = 40;
  const Json after = applyRoomDelta(left, pollTimesDelta(polled));
  EXPECT_EQ(after["viewers"], Json::array({viewer("a", 1, 40), viewer("b", 2, 5)}));
  // base() has a's poll at 5, below the 40 already applied.
  EXPECT_EQ(applyRoomDelta(after, pollTimesDelta(base()))["viewers"][0]["poll"], 40)
      << "poll times never go back";
}

}  // namespace
}  // namespace qv::server
