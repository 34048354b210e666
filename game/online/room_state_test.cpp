/*
 * Feeds hand-made records to applyRoomRecord and checks which signals come out, in what order, and
 * what the room holds at each. Recorder plays the controller: at every signal it copies fields of
 * the live room into a Seen, so a write that happens too early or too late shows up. waitingRoom()
 * and waitingRecord() agree in admin, status and name, which leaves the viewers and each test's
 * own changes as the differences. The last test covers the player limit and fullness without a
 * record.
 */
#include "game/online/room_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qv::game {
namespace {

using nlohmann::json;
namespace sig = room_signal;

// What a reaction sees when its signal is raised.
struct Seen {
  int signal;
  // Empty for signals that are not about one viewer or player.
  std::string key;
  std::size_t viewerCount;
  std::string admin;
  std::string status;
  std::string gameUrl;
  // A copy taken at signal time, because applyRoomRecord replaces the room's own map later in the
  // same call.
  json confirmed;
};

class Recorder : public RoomRecordReactions {
 public:
  // Keeps a reference, so the room must outlive the recorder and each signal reads its current
  // state.
  explicit Recorder(const RoomState& room) : room_(room) {}
  void roomSignal(int signal) override {
    // var_change is not cleared after a difference signal. Without this test, the
    // kViewersRefreshed that follows the arrival of b would be recorded with the key "b".
    const bool keyed = signal == sig::kViewerAdded || signal == sig::kViewerLeft || signal == sig::kPlayerConfirmed;
    seen.push_back({signal, keyed ? room_.var_change : "", room_.viewers.size(), room_.admin, room_.status,
                    room_.game_url, room_.confirmed});
  }
  void roomChat(const json& messages) override { chats.push_back(messages); }

  // Leaves out the room's state, so a whole run can be compared with a plain list of signal and
  // key pairs.
  std::vector<std::pair<int, std::string>> signals() const {
    std::vector<std::pair<int, std::string>> out;
    for (const Seen& s : seen) out.emplace_back(s.signal, s.key);
    return out;
  }

  std::vector<Seen> seen;
  std::vector<json> chats;

 private:
  const RoomState& room_;
};

RoomState waitingRoom() {
  RoomState room;
  room.admin = "a";
  room.status = room_status::kWaiting;
  room.name = "Ann";
  // The 100 is a poll time. Records that give a the time 200 must raise no viewer signal, since
  // viewers are compared by key and not by value.
  room.viewers = {{"a", 100}};
  return room;
}

// Holds no "private_", "confirmed" or "chat"; a test adds those when it needs them. Applied to
// waitingRoom() with a as the one viewer, it raises kViewersRefreshed and nothing else.
json waitingRecord(json viewers) {
  return {{"status", "waiting"}, {"admin", {{"uid", "a"}}}, {"name", "Ann"}, {"viewers", std::move(viewers)}};
}

using Signals = std::vector<std::pair<int, std::string>>;

TEST(RoomRecord, SignalsComeInTheirOrder) {
  struct Case {
    const char* what;
    RoomState before;
    json record;
    Signals expected;
  };
  RoomState confirming = waitingRoom();
  confirming.status = room_status::kConfirmations;
  confirming.viewers = {{"a", 100}, {"b", 100}};
  // b going from 0 here to 1 in confirmedRecord is the single confirmation change; a stays at 1
  // and must stay silent. The record without "confirmed" must raise no confirmation signal either.
  confirming.confirmed = {{"a", 1}, {"b", 0}};
  RoomState privateRoom = waitingRoom();
  privateRoom.private_ = 1;

  json confirmedRecord = waitingRecord({{"a", 200}, {"b", 200}});
  confirmedRecord["status"] = "admin_confirmation";
  confirmedRecord["confirmed"] = {{"a", 1}, {"b", 1}};
  json privateFalse = waitingRecord({{"a", 200}});
  privateFalse["private_"] = false;
  // a is gone, and b brings a new admin uid and a new name. The status is still "waiting", so no
  // kStatusChanged is expected.
  json renamedNewAdmin = waitingRecord({{"b", 200}});
  renamedNewAdmin["admin"] = {{"uid", "b"}};
  renamedNewAdmin["name"] = "Bob";

  const Case cases[] = {
      {"first record of a screen", RoomState{}, waitingRecord({{"a", 200}}),
       {{sig::kViewerAdded, "a"}, {sig::kViewersRefreshed, ""}, {sig::kAdminChanged, ""}, {sig::kStatusChanged, ""},
        {sig::kNameChanged, ""}}},
      {"nothing changed", waitingRoom(), waitingRecord({{"a", 200}}), {{sig::kViewersRefreshed, ""}}},
      {"two viewers between polls", waitingRoom(), waitingRecord({{"a", 200}, {"b", 190}, {"c", 195}}),
       {{sig::kViewerAdded, "b"}, {sig::kViewerAdded, "c"}, {sig::kViewersRefreshed, ""}}},
      {"a record without viewers", confirming, {{"status", "confirmations"}, {"admin", {{"uid", "a"}}}},
       {{sig::kViewerLeft, "a"}, {sig::kViewerLeft, "b"}, {sig::kViewersRefreshed, ""}}},
      {"a confirmation, then the status", confirming, confirmedRecord,
       {{sig::kPlayerConfirmed, "b"}, {sig::kViewersRefreshed, ""}, {sig::kStatusChanged, ""}}},
      {"private_ false counts as private", waitingRoom(), privateFalse,
       {{sig::kViewersRefreshed, ""}, {sig::kPrivacyChanged, ""}}},
      {"private_ gone makes it public", privateRoom, waitingRecord({{"a", 200}}),
       {{sig::kViewersRefreshed, ""}, {sig::kPrivacyChanged, ""}}},
      {"admin left, the other became admin", [] {
         RoomState r = waitingRoom();
         // b is present beforehand, so the record makes a leave without also making b arrive.
         r.viewers = {{"a", 100}, {"b", 100}};
         return r;
       }(),
       renamedNewAdmin,
       {{sig::kViewerLeft, "a"}, {sig::kViewersRefreshed, ""}, {sig::kAdminChanged, ""}, {sig::kNameChanged, ""}}},
      {"a record that is no object", waitingRoom(), json::array(), {}},
      {"a status that is no text is no change", waitingRoom(),
       {{"status", 3}, {"admin", "a"}, {"viewers", {{"a", 1}}}}, {{sig::kViewersRefreshed, ""}}},
  };
  for (const Case& c : cases) {
    // applyRoomRecord writes into the room and the cases are const, so each run gets its own copy,
    // and the recorder has to watch that same copy.
    RoomState room = c.before;
    Recorder recorder(room);
    applyRoomRecord(room, c.record, recorder);
    // Compares the complete list, so an extra, missing or reordered signal fails the case.
    EXPECT_EQ(recorder.signals(), c.expected) << c.what;
  }
}

TEST(RoomRecord, ViewerSignalsSeeThePreviousPollsCount) {
  RoomState room = waitingRoom();
  Recorder recorder(room);
  applyRoomRecord(room, waitingRecord({{"a", 200}, {"b", 190}, {"c", 195}}), recorder);
  // Stops the test on a wrong count, as the indexes below would otherwise read past the end.
  ASSERT_EQ(recorder.seen.size(), 3u);
  // Both arrivals count the one viewer of the last poll: the second is one short.
  EXPECT_EQ(recorder.seen[0].viewerCount, 1u);
  EXPECT_EQ(recorder.seen[1].viewerCount, 1u);
  EXPECT_EQ(recorder.seen[2].viewerCount, 3u);  // refreshed: the copy is the record's
}

TEST(RoomRecord, ARecordWithoutViewersLeavesTheCopyEmpty) {
  RoomState room = waitingRoom();
  Recorder recorder(room);
  applyRoomRecord(room, {{"status", "waiting"}}, recorder);
  // The missing part must become an empty object rather than null, and the earlier viewer a must
  // be gone.
  EXPECT_TRUE(room.viewers.is_object());
  EXPECT_TRUE(room.viewers.empty());
}

TEST(RoomRecord, FirstRecordAddsViewersBeforeAdminAndStatusAreKnown) {
  RoomState room;
  Recorder recorder(room);
  applyRoomRecord(room, waitingRecord({{"a", 200}}), recorder);
  ASSERT_FALSE(recorder.seen.empty());
  EXPECT_EQ(recorder.seen[0].signal, sig::kViewerAdded);
  // A reaction that compares the arriving viewer with the admin finds an empty text here, although
  // the same record has set the admin by the time the call returns.
  EXPECT_EQ(recorder.seen[0].admin, "");
  EXPECT_EQ(recorder.seen[0].status, "");
  EXPECT_EQ(room.admin, "a");
}

TEST(RoomRecord, ConfirmationSignalRunsBeforeTheCopyIsReplaced) {
  RoomState room = waitingRoom();
  room.confirmed = {{"a", 1}, {"b", 0}};
  Recorder recorder(room);
  json record = waitingRecord({{"a", 200}});
  record["confirmed"] = {{"a", 1}, {"b", 1}};
  applyRoomRecord(room, record, recorder);
  ASSERT_EQ(recorder.seen.front().signal, sig::kPlayerConfirmed);
  // During the signal b still reads 0; the record's map is copied in only afterwards, as the next
  // check shows.
  EXPECT_EQ(recorder.seen.front().confirmed, (json{{"a", 1}, {"b", 0}}));
  EXPECT_EQ(room.confirmed, record["confirmed"]);
}

TEST(RoomRecord, StatusReactionRunsBeforeTheGameAddressIsTaken) {
  RoomState room = waitingRoom();
  Recorder recorder(room);
  json record = waitingRecord({{"a", 200}});
  record["status"] = "playing";
  record["game_url"] = "http://db/games";
  applyRoomRecord(room, record, recorder);
  ASSERT_EQ(recorder.seen.back().signal, sig::kStatusChanged);
  // The address is taken after the status step, so a reaction to "playing" cannot read it from the
  // room yet.
  EXPECT_EQ(recorder.seen.back().gameUrl, "");
  EXPECT_EQ(room.game_url, "http://db/games");

  // The status is already "playing" by now, so this second record differs from the room in its
  // address alone.
  record["game_url"] = "http://elsewhere";
  applyRoomRecord(room, record, recorder);
  EXPECT_EQ(room.game_url, "http://db/games");  // the first one is kept
}

TEST(RoomRecord, MissingPartsReadAsEmpty) {
  RoomState room = waitingRoom();
  room.matchInitData = {{"rules", 1}, {"maxPlayers", 2}};
  room.confirmed = {{"a", 1}};
  Recorder recorder(room);
  // Both parts are present but have the wrong type. That empties the kept maps instead of leaving
  // the old settings and confirmations in place.
  applyRoomRecord(room, {{"matchInitData", "x"}, {"confirmed", 5}}, recorder);
  EXPECT_EQ(room.matchInitData, json::object());
  EXPECT_EQ(room.confirmed, json::object());
  EXPECT_EQ(room.status, room_status::kWaiting);  // no status: no change
}

TEST(RoomRecord, ChatReachesTheReactionsAsMapsOnly) {
  RoomState room = waitingRoom();
  Recorder recorder(room);
  json record = waitingRecord({{"a", 200}});
  // Two entries go in and one comes out: the 7 is not a map, so the list handed to roomChat leaves
  // it out.
  record["chat"] = json::array({{{"player", "a"}, {"msg", "hi"}}, 7});
  applyRoomRecord(room, record, recorder);
  ASSERT_EQ(recorder.chats.size(), 1u);
  EXPECT_EQ(recorder.chats[0], json::array({{{"player", "a"}, {"msg", "hi"}}}));

  // Without a "chat" key roomChat is not called at all, which differs from being called with an
  // empty list.
  Recorder quiet(room);
  applyRoomRecord(room, waitingRecord({{"a", 300}}), quiet);
  EXPECT_TRUE(quiet.chats.empty());
}

TEST(RoomRecord, MaxPlayersAndFullness) {
  struct Case {
    json matchInitData;
    int maxPlayers;
  };
  // Only whole numbers from 2 to 4 are taken. The text "3", the fraction 2.5, the out-of-range 7
  // and 1, and settings that are an array all fall back to 4.
  const Case cases[] = {
      {json::object(), 4},         {{{"maxPlayers", 2}}, 2}, {{{"maxPlayers", 3}}, 3},
      {{{"maxPlayers", "3"}}, 4},  {{{"maxPlayers", 7}}, 4}, {{{"maxPlayers", 1}}, 4},
      {json::array(), 4},          {{{"maxPlayers", 2.5}}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(roomMaxPlayers(c.matchInitData), c.maxPlayers) << c.matchInitData.dump();

  RoomState room;
  // Three viewers are below the default of 4, and adding d reaches it.
  room.viewers = {{"a", 1}, {"b", 1}, {"c", 1}};
  EXPECT_FALSE(roomIsFull(room));  // no settings: a table of four
  room.viewers["d"] = 1;
  EXPECT_TRUE(roomIsFull(room));
  room.matchInitData = {{"maxPlayers", 2}};
  // The same comparison turns true at two viewers once the settings say 2.
  room.viewers = {{"a", 1}, {"b", 1}};
  EXPECT_TRUE(roomIsFull(room));
}

}  // namespace
}  // namespace qv::game
