/*
 * Checks that a match record survives the trip to JSON and back, that damaged JSON is refused with
 * a reason, and that received documents are grouped into hands. The round trip and the refusals
 * start from the same sample match. A refusal case first proves that the undamaged value is
 * accepted, then applies its damage and reads again. The grouping test works on a bare list of
 * hands with tiny made-up documents.
 */
#include "game/history/match_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/history/history_test_support.h"

namespace qv::history {
namespace {

using rules::Rules;

// The refusal cases count on three seats here: winner 3 is the first index past the end. The
// Cyrillic nickname puts text beyond ASCII through the JSON form.
MatchRecord sample() {
  MatchRecord match = test::oneMatch(Rules::AllFives, 3, 6);
  match.stage = 9;
  match.seats[1].nickname = "Пётр";
  return match;
}

TEST(MatchRecordJson, RoundTripKeepsEveryField) {
  MatchRecord match = sample();
  match.room = "AB12C";
  // An online record has a room and stage 0, so the sample's stage 9 is taken back.
  match.stage = 0;
  auto back = MatchRecord_fromJson(MatchRecord_toJson(match));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->dateMs, match.dateMs);
  EXPECT_EQ(back->rules, match.rules);
  EXPECT_EQ(back->room, "AB12C");
  EXPECT_TRUE(back->online());
  ASSERT_EQ(back->seats.size(), match.seats.size());
  for (std::size_t s = 0; s < match.seats.size(); ++s) {
    EXPECT_EQ(back->seats[s].uid, match.seats[s].uid);
    EXPECT_EQ(back->seats[s].nickname, match.seats[s].nickname);
    EXPECT_EQ(back->seats[s].total, match.seats[s].total);
  }
  EXPECT_EQ(back->winnerSeat, match.winnerSeat);
  EXPECT_EQ(back->localWon(), match.localWon());
  EXPECT_EQ(back->leaderboardPoints, match.leaderboardPoints);
  ASSERT_EQ(back->hands.size(), match.hands.size());
  for (std::size_t h = 0; h < match.hands.size(); ++h) EXPECT_EQ(back->hands[h].documents, match.hands[h].documents);
}

struct Damage {
  const char* name;
  std::function<void(nlohmann::json&)> apply;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of raw
// bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class MatchRecordRefusal : public ::testing::TestWithParam<Damage> {};

TEST_P(MatchRecordRefusal, IsRefusedWithAReason) {
  nlohmann::json value = MatchRecord_toJson(sample());
  // Without this check a sample refused for some other reason would let the damage cases pass.
  ASSERT_TRUE(MatchRecord_fromJson(value));
  GetParam().apply(value);
  auto read = MatchRecord_fromJson(value);
  ASSERT_FALSE(read);
  EXPECT_FALSE(read.error().empty());
}

// OneSeat erases index 1 twice because the third seat moves down to 1 after the first erase.
// DocumentOfOtherSeats leaves two seats beside documents made for three.
INSTANTIATE_TEST_SUITE_P(
    Fields, MatchRecordRefusal,
    ::testing::Values(
        Damage{"NotObject", [](nlohmann::json& v) { v = nlohmann::json::array(); }},
        Damage{"OtherFormat", [](nlohmann::json& v) { v["format"] = 2; }},
        Damage{"NegativeDate", [](nlohmann::json& v) { v["date"] = -5; }},
        Damage{"RulesOutOfRange", [](nlohmann::json& v) { v["rules"] = 3; }},
        Damage{"RoomNotText", [](nlohmann::json& v) { v["room"] = 12; }},
        Damage{"OneSeat", [](nlohmann::json& v) { v["seats"].erase(1); v["seats"].erase(1); }},
        Damage{"SeatWithoutUid", [](nlohmann::json& v) { v["seats"][0].erase("uid"); }},
        Damage{"WinnerBeyondSeats", [](nlohmann::json& v) { v["winner"] = 3; }},
        Damage{"LocalNotNumber", [](nlohmann::json& v) { v["local"] = "0"; }},
        Damage{"NoHands", [](nlohmann::json& v) { v["hands"] = nlohmann::json::array(); }},
        Damage{"EmptyHand", [](nlohmann::json& v) { v["hands"][0] = nlohmann::json::array(); }},
        Damage{"BrokenDocument", [](nlohmann::json& v) { v["hands"][0][1]["playerTurn"] = "nobody"; }},
        Damage{"DocumentOfOtherSeats", [](nlohmann::json& v) { v["seats"].erase(2); }}),
    [](const ::testing::TestParamInfo<Damage>& c) { return std::string(c.param.name); });

TEST(MatchRecordHands, ADocumentOnTheEmptyBoardOpensAHand) {
  std::vector<HandRecord> hands;
  MatchRecord_addDocument(hands, {{"n", 1}}, false);  // a match taken up mid-hand still starts one
  MatchRecord_addDocument(hands, {{"n", 2}}, false);
  // Only this call announces a new deal, so documents 1 and 2 share the first hand and 3 starts
  // the second.
  MatchRecord_addDocument(hands, {{"n", 3}}, true);
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[0].documents.size(), 2u);
  EXPECT_EQ(hands[1].documents.front()["n"], 3);
}

}  // namespace
}  // namespace qv::history
