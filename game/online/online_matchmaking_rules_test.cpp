/*
 * Checks the lobby's decisions with small tables of inputs and expected answers, and the first
 * match document that the deal builds. The rule tests call pure functions and need no game or
 * screen. The deal tests pass in their own random generator and look at the document's shape, not
 * at which tiles were dealt.
 */
#include "game/online/online_matchmaking_rules.h"

#include <gtest/gtest.h>

#include "game/online/dominoes_online_matchmaking_deal.h"
#include "game/online/server_value.h"

namespace qv::game {
namespace {

using nlohmann::json;

TEST(LobbyGrid, FillsTwoRowsOfThreeAroundTheCentreThenPlacesNoMore) {
  struct Case {
    std::size_t index;
    double x;
    double y;
  };
  // With the centre at 360 the columns stand at 140, 360 and 580, and the second row begins at
  // index 3, 260 lower.
  const Case cases[] = {{0, 140, 735}, {1, 360, 735}, {2, 580, 735}, {3, 140, 995}, {4, 360, 995}, {5, 580, 995}};
  for (const Case& c : cases) {
    const auto place = lobbyGridPlace(c.index, 360);
    ASSERT_TRUE(place) << c.index;
    EXPECT_DOUBLE_EQ(place->x, c.x) << c.index;
    EXPECT_DOUBLE_EQ(place->y, c.y) << c.index;
  }
  // Index 6 is the first past the grid, since six places are numbered 0 to 5.
  EXPECT_FALSE(lobbyGridPlace(6, 360));
  EXPECT_FALSE(lobbyGridPlace(7, 360));
}

TEST(LobbyFullRoom, ComparesTheCountWithTheNewcomerToMaxPlayers) {
  struct Case {
    json settings;
    std::size_t withNewcomer;
    bool full;
  };
  // The rows try counts on both sides of the maximum, and settings with no usable number, down to
  // a null document, which must act as a table of four.
  const Case cases[] = {
      {{{"maxPlayers", 2}}, 2, true},
      {{{"maxPlayers", 2}}, 1, false},
      {{{"maxPlayers", 4}}, 2, false},
      {{{"maxPlayers", 4}}, 3, false},
      {{{"maxPlayers", 4}}, 4, true},
      {{{"maxPlayers", 3}}, 4, true},  // two arrivals between polls: the second count is one short
      {json::object(), 3, false},      // no "maxPlayers": a table of four
      {json::object(), 4, true},
      {{{"maxPlayers", "2"}}, 2, false},  // not a number: four
      {json(), 4, true},
  };
  for (const Case& c : cases) EXPECT_EQ(lobbyRoomIsFull(c.settings, c.withNewcomer), c.full) << c.settings << " " << c.withNewcomer;
}

// The counts still include the viewer who left, so 2 is the highest that leaves fewer than two.
TEST(LobbyViewerGone, FewerThanTwoRemainWhenThePreviousCopyHeldFewerThanThree) {
  EXPECT_TRUE(lobbyFewerThanTwoRemain(1));
  EXPECT_TRUE(lobbyFewerThanTwoRemain(2));
  EXPECT_FALSE(lobbyFewerThanTwoRemain(3));
  EXPECT_FALSE(lobbyFewerThanTwoRemain(4));
}

TEST(LobbyStatusLine, NamesTheStepTheRoomWaitsFor) {
  struct Case {
    const char* status;
    std::size_t viewers;
    const char* key;
  };
  // For "waiting" the viewer count picks the key: one viewer waits for players, two wait for the
  // admin. "playing" and an empty status give no line.
  const Case cases[] = {
      {"waiting", 1, "online_status_waitingPlayers"},
      {"waiting", 2, "online_status_adminWaiting"},
      {"confirmations", 3, "online_status_waitingConfirmations"},
      {"admin_confirmation", 2, "online_status_waitingAdminConfirmation"},
      {"playing", 2, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lobbyStatusKey(c.status, c.viewers), c.key) << c.status << c.viewers;
}

// The admin's case is tried under "waiting", the one status that hides the marks from the others.
TEST(LobbyMarks, TheAdminSeesThemAtOnceTheOthersOnceConfirmationsStart) {
  EXPECT_TRUE(lobbyShowsMarks("waiting", true));
  EXPECT_FALSE(lobbyShowsMarks("waiting", false));
  EXPECT_TRUE(lobbyShowsMarks("confirmations", false));
  EXPECT_TRUE(lobbyShowsMarks("admin_confirmation", false));
}

TEST(LobbyStart, TheDealMustSeatEveryViewer) {
  EXPECT_TRUE(lobbyDealSeatsEveryViewer(2, 2));
  EXPECT_TRUE(lobbyDealSeatsEveryViewer(4, 4));
  EXPECT_FALSE(lobbyDealSeatsEveryViewer(2, 3));  // one left out, or arrived during confirmations
  // Here the seats match the viewers, so it is the minimum of two seats that refuses.
  EXPECT_FALSE(lobbyDealSeatsEveryViewer(1, 1));
  EXPECT_FALSE(lobbyDealSeatsEveryViewer(0, 0));
}

TEST(LobbyDeal, DealsTheRoomsRulesForTheSeatOrderAndStampsServerTime) {
  // A fixed seed makes the deal the same on each run.
  rules::Xoshiro256 random(7);
  const std::vector<std::string> seats{"ann", "bob", "cid"};
  const auto document = Dominoes_Online_Matchmaking_firstDocument({{"rules", 2}, {"maxPlayers", 3}}, seats, random);
  // Stops the test on a failed deal, so value() below is not called on a result that holds an
  // error.
  ASSERT_TRUE(document) << document.error();
  EXPECT_EQ(document.value()["order"], json(seats));
  EXPECT_EQ(document.value()["matchInitData"]["rules"], 2);
  // The timestamp is a placeholder for the server to fill in, so no clock value is compared.
  EXPECT_TRUE(isServerTimestampPlaceholder(document.value()["timestamp"]));
  EXPECT_TRUE(document.value()["playerTurn"].is_string());
  for (const std::string& uid : seats) EXPECT_EQ(document.value()["data"][uid]["hand"].size(), 7u) << uid;
}

// The number 1 reads as Block while the text "1" falls back to Draw, so text is not converted. In
// the last check the rules are valid, which leaves the single seat as the reason for the refusal.
TEST(LobbyDeal, ReadsMissingOrBadRulesAsDrawAndRefusesTooFewSeats) {
  EXPECT_EQ(lobbyRoomRules(json::object()), rules::Rules::Draw);
  EXPECT_EQ(lobbyRoomRules({{"rules", 7}}), rules::Rules::Draw);
  EXPECT_EQ(lobbyRoomRules({{"rules", "1"}}), rules::Rules::Draw);
  EXPECT_EQ(lobbyRoomRules({{"rules", 1}}), rules::Rules::Block);
  rules::Xoshiro256 random(7);
  EXPECT_FALSE(Dominoes_Online_Matchmaking_firstDocument({{"rules", 1}}, {"ann"}, random));
}

}  // namespace
}  // namespace qv::game
