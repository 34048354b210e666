// The hand review and the match history end to end: a whole match against the CPU played headless,
// its review opened from the end-of-hand pop-ups, and the history after the program starts again.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/scratch_folder.h"
#include "game/history/history_file.h"
#include "game/match/match_history_entry.h"
#include "game/match/popup_dominoes_blocked_game_points.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/review/hand_review.h"
#include "game/review/history_list.h"
#include "game/rules/deal.h"
#include "game/rules/document_reader.h"
#include "game/rules/random.h"
#include "game/table/dominoe_game.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

using rules::Rules;

// Plays a dealt match with the local seat on autoplay until the winner pop-up has come to the
// centre; the autoplay is then sent away so that the test answers the pop-up itself.
Popup_Dominoes_winner* playToTheWinner(ClientGame& client, Rules rules, int players, std::uint64_t seed) {
  rules::Xoshiro256 random(seed);
  auto dealt = rules::Dominoes_deal(rules, cpuMatchIds(players), random);
  EXPECT_TRUE(dealt);
  if (!dealt) return nullptr;
  client.autoplay();
  client.openMatch(dealt.value(), 3);
  const bool won = client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 40000);
  EXPECT_TRUE(won);
  client.game().world().destroyAll<Match_autoplay>();
  if (!won || !client.untilCentred<Popup_Dominoes_winner>()) return nullptr;
  return client.find<Popup_Dominoes_winner>();
}

Hand_review* tapReview(ClientGame& client, const Popup_Dominoes_winner& popup) {
  client.tapGui(popup.x, popup.y + popup.H / 2 - Popup_Dominoes_winner::kReviewAboveBottom);
  return client.find<Hand_review>();
}

std::vector<std::string> boardTilesOfTable(ClientGame& client) {
  std::vector<std::string> tiles;
  client.game().world().each<Dominoe_game>([&](Dominoe_game& t) { tiles.push_back(t.dominoe.text()); });
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

std::vector<std::string> boardTilesOf(const Hand_review& review) {
  std::vector<std::string> tiles;
  for (const review::ReviewTile& t : review.board().tiles) tiles.push_back(t.tile.text());
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

class ReviewOfAFinishedMatch : public ::testing::TestWithParam<Rules> {};

TEST_P(ReviewOfAFinishedMatch, ShowsTheDealThenTheTablesFinalBoard) {
  ClientGame client;
  Popup_Dominoes_winner* popup = playToTheWinner(client, GetParam(), 3, 17);
  ASSERT_NE(popup, nullptr);
  const Dominoes_controller& match = *client.controller();
  Hand_review* review = tapReview(client, *popup);
  ASSERT_NE(review, nullptr);
  EXPECT_TRUE(popup->paused) << "the pop-up waits while its review is open";

  // The hand just ended, from its deal: every seat's hand as the first document dealt it.
  ASSERT_EQ(review->handCount(), static_cast<int>(match.handDocuments.size()));
  EXPECT_EQ(review->handIndex(), review->handCount() - 1);
  auto first = rules::Dominoes_readDocument(match.handDocuments.back().documents.front());
  ASSERT_TRUE(first);
  ASSERT_EQ(review->stepIndex(), 0);
  ASSERT_EQ(review->currentStep().state.validSeatCount(), 3);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(review->currentStep().state.seats[s].hand, first->state.seats[s].hand);
  EXPECT_TRUE(review->board().startMarker);

  // Stepped to its end with the forward button: the board the table shows.
  const review::ReviewLayout at = review->layout();
  for (int i = 0; i < review->stepCount() + 2; ++i) client.tapGui(at.forwardX, at.buttonsY);
  ASSERT_EQ(review->stepIndex(), review->stepCount() - 1);
  EXPECT_TRUE(review->currentStep().state.match == match.state.match);
  EXPECT_EQ(boardTilesOf(*review), boardTilesOfTable(client));
  const review::ReviewBoard atEnd = review->board();

  // Back one step and forward again: the same board, tile for tile.
  const bool endedWithAPlay = review->currentStep().kind == history::StepKind::Play;
  client.tapGui(at.backX, at.buttonsY);
  EXPECT_EQ(review->stepIndex(), review->stepCount() - 2);
  EXPECT_EQ(review->board().tiles.size() + (endedWithAPlay ? 1 : 0), atEnd.tiles.size());
  client.tapGui(at.forwardX, at.buttonsY);
  ASSERT_EQ(review->board().tiles.size(), atEnd.tiles.size());
  for (std::size_t i = 0; i < atEnd.tiles.size(); ++i) {
    EXPECT_EQ(review->board().tiles[i].tile, atEnd.tiles[i].tile);
    EXPECT_DOUBLE_EQ(review->board().tiles[i].x, atEnd.tiles[i].x);
    EXPECT_DOUBLE_EQ(review->board().tiles[i].y, atEnd.tiles[i].y);
    EXPECT_EQ(review->board().tiles[i].angle, atEnd.tiles[i].angle);
  }

  // Closing it returns to the pop-up, whose OK goes on to the stage list as before.
  client.tapGui(at.close.centreX(), at.close.centreY());
  EXPECT_FALSE(client.exists<Hand_review>());
  client.frames(2);
  EXPECT_FALSE(popup->paused);
  client.tapGui(popup->x, popup->button_y);
  ASSERT_TRUE(client.stepUntil([&] { return client.screen() == screens::kStageList; }, 600));
}

INSTANTIATE_TEST_SUITE_P(EachRuleSet, ReviewOfAFinishedMatch, ::testing::Values(Rules::Draw, Rules::Block, Rules::AllFives),
                         [](const ::testing::TestParamInfo<Rules>& p) { return "rules" + std::to_string(rules::Rules_number(p.param)); });

TEST(ReviewOfABlockedHand, HoldsTheCountWhileOpenAndLetsItGoOn) {
  ClientGame client;
  playTheBlockingDouble(client);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_blockedGame_points>(); }, 200));
  ASSERT_TRUE(client.untilCentred<Popup_Dominoes_blockedGame_points>(200));
  auto* count = client.find<Popup_Dominoes_blockedGame_points>();
  client.tapGui(count->x, count->reviewY());
  ASSERT_TRUE(client.exists<Hand_review>());
  // Long past the count's own end: it still waits behind the review.
  client.frames(600);
  ASSERT_TRUE(client.exists<Popup_Dominoes_blockedGame_points>());
  EXPECT_FALSE(client.exists<Popup_Dominoes_winner>());
  client.find<Hand_review>()->takeBack();
  ASSERT_TRUE(client.stepUntil([&] { return client.exists<Popup_Dominoes_winner>(); }, 600));
}

TEST(MatchHistoryAfterRestart, HoldsTheFinishedCpuMatchWithItsResult) {
  ScratchFolder folder;
  std::string winner;
  int hands = 0;
  {
    ClientGame client(folder.path().string());
    Popup_Dominoes_winner* popup = playToTheWinner(client, Rules::AllFives, 2, 5);
    ASSERT_NE(popup, nullptr);
    winner = popup->uid;
    hands = static_cast<int>(client.controller()->handDocuments.size());
  }
  ClientGame again(folder.path().string());
  const history::MatchHistory kept = history::History_load(again.files());
  ASSERT_EQ(kept.matches.size(), 1u);
  const history::MatchRecord& match = kept.matches.front();
  EXPECT_EQ(match.rules, Rules::AllFives);
  EXPECT_EQ(match.stage, 3);
  EXPECT_FALSE(match.online());
  ASSERT_EQ(match.seats.size(), 2u);
  ASSERT_GE(match.winnerSeat, 0);
  EXPECT_EQ(match.seats[static_cast<std::size_t>(match.winnerSeat)].uid, winner);
  EXPECT_GE(match.seats[static_cast<std::size_t>(match.winnerSeat)].total, 100);
  EXPECT_EQ(match.localSeat, 0);
  EXPECT_EQ(match.localWon(), winner == kVsCpuLocalId);
  EXPECT_EQ(static_cast<int>(match.hands.size()), hands);

  // The list shows it, and a tap opens its review.
  again.open(screens::kHistory);
  History_list* list = again.find<History_list>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->shown().size(), 1u);
  again.tapRoom(list->x, History_list::kListTop + History_list::kRowHeight / 2);
  ASSERT_TRUE(again.exists<Hand_review>());
  EXPECT_EQ(again.find<Hand_review>()->handCount(), hands);
}

// The entry point an online match ends through: what it is given, a later start finds.
TEST(MatchHistoryAfterRestart, HoldsAMatchRecordedFromItsDocumentsAndOutcome) {
  ScratchFolder folder;
  rules::Xoshiro256 random(4);
  const std::vector<std::string> ids{"uidA", "uidB"};
  auto dealt = rules::Dominoes_deal(Rules::Block, ids, random);
  ASSERT_TRUE(dealt);
  std::vector<history::HandRecord> hands{{{rules::Dominoe_getGame(dealt.value())}}};
  MatchOutcome outcome{"uidB", {{"uidA", "Ana", 12}, {"uidB", "Boris", 0}}, 40, 0, "K3X9Q"};
  {
    ClientGame client(folder.path().string());
    ASSERT_TRUE(Match_recordFinished(client.files(), Rules::Block, hands, "uidA", outcome, 1'700'000'000'000LL));
  }
  ClientGame again(folder.path().string());
  const history::MatchHistory kept = history::History_load(again.files());
  ASSERT_EQ(kept.matches.size(), 1u);
  EXPECT_EQ(kept.matches[0].room, "K3X9Q");
  EXPECT_EQ(kept.matches[0].winnerSeat, 1);
  EXPECT_EQ(kept.matches[0].localSeat, 0);
  EXPECT_FALSE(kept.matches[0].localWon());
  EXPECT_EQ(kept.matches[0].seats[1].nickname, "Boris");
}

TEST(MatchHistoryDamaged, IsSetAsideAndTheListOpensEmpty) {
  ClientGame client;
  ASSERT_TRUE(client.files().writeText(history::kHistoryFile, "{\"matches\": [{\"format\""));
  client.open(screens::kHistory);
  History_list* list = client.find<History_list>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->shown().empty());
  EXPECT_FALSE(client.files().exists(history::kHistoryFile));
  EXPECT_TRUE(client.files().exists(history::kDamagedHistoryFile));
  // A tap on the empty list opens nothing.
  client.tapRoom(list->x, History_list::kListTop + History_list::kRowHeight / 2);
  EXPECT_FALSE(client.exists<Hand_review>());
}

}  // namespace
}  // namespace qv::game::testing
