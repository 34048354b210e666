/*
 * Checks the lobby decisions with literal portraits and cases. The last test follows the path to
 * the first document: portraits are filtered to the confirmed, the order becomes the document, and
 * its size is compared with the viewers.
 */
#include "game/online/lobby_rules.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

TEST(Exclusion, OnlyTheAdminInAnIdleWaitingRoomTogglesOthers) {
  struct Case {
    const char* what;
    ExclusionCase c;
    bool mayToggle;
  };
  // The values follow the field order of ExclusionCase: idle, admin, not the admin's portrait,
  // listed, status. Reordering those fields would silently change the meaning of the booleans.
  const ExclusionCase base{true, true, false, true, "waiting"};
  // Each row changes a copy of the allowed case, so a refusal can come only from the condition
  // that row alters.
  auto with = [&](auto change) {
    ExclusionCase c = base;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"admin, waiting, idle, another's portrait", base, true},
      {"not the admin", with([](ExclusionCase& c) { c.iAmAdmin = false; }), false},
      {"start request pending", with([](ExclusionCase& c) { c.startRequestIdle = false; }), false},
      {"confirmations", with([](ExclusionCase& c) { c.status = "confirmations"; }), false},
      {"status not yet known", with([](ExclusionCase& c) { c.status = ""; }), false},
      {"own portrait, listed", with([](ExclusionCase& c) { c.portraitIsAdmins = true; }), false},
      {"own portrait, left out: back in", with([](ExclusionCase& c) {
         c.portraitIsAdmins = true;
         c.portraitListed = false;
       }),
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(mayToggleListed(c.c), c.mayToggle) << c.what;
}

TEST(StartRequest, NamesListedPortraitsInOrderAndNeverOneAlone) {
  // A portrait given by uid alone is listed by default.
  EXPECT_EQ(startRequestPlayers({{"a"}, {"b", false}, {"c"}}), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(startRequestPlayers({{"a"}, {"b", false}}).empty());
  EXPECT_TRUE(startRequestPlayers({}).empty());
}

TEST(PlainFirstDocument, SeatsTheConfirmedAndChecksTheCount) {
  // "b" is left out and "d" is listed but unconfirmed, so only "a" and "c" get seats.
  const std::vector<PortraitView> portraits{{"a", true, true}, {"b", false, false}, {"c", true, true}, {"d", true, false}};
  const auto order = confirmedPlayers(portraits);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
  const auto doc = plainFirstDocument(order);
  EXPECT_EQ(doc["playerTurn"], "a");
  EXPECT_EQ(doc["order"], nlohmann::json::array({"a", "c"}));
  EXPECT_EQ(doc["timestamp"], (nlohmann::json{{".sv", "timestamp"}}));

  // Four viewers, one left out: three must be seated.
  EXPECT_FALSE(firstDocumentSeatsEveryone(order.size(), 4, 1));
  // 4 - 1 = 3 matches; the two seats above do not, because "d" never confirmed.
  EXPECT_TRUE(firstDocumentSeatsEveryone(3, 4, 1));
  // More left out than viewers is refused before the subtraction is reached.
  EXPECT_FALSE(firstDocumentSeatsEveryone(0, 0, 1));
}

}  // namespace
}  // namespace qv::game
