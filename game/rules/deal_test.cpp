/*
 * Tests the deal and the choice of the opener. Deals use seeded generators, so each run sees the
 * same hands, while the opener tests set the hands by hand. Between them they cover hand sizes,
 * tiles dealt twice, refused player lists and the ranking of tiles under each set of rules.
 */
#include "game/rules/deal.h"

#include <gtest/gtest.h>

#include "game/rules/test_support.h"

namespace qv::rules {
namespace {

using test::match;
using test::tiles;

// Gives distinct, non-empty ids "P0", "P1" and so on, so a refusal in a test comes from the number
// of players or the rules and not from the ids.
std::vector<std::string> ids(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("P" + std::to_string(i));
  return out;
}

TEST(DominoesDeal, HandSizesAndNoTileTwice) {
  for (int players = 2; players <= 4; ++players) {
    Xoshiro256 random(static_cast<std::uint64_t>(players));
    auto dealt = Dominoes_deal(Rules::Draw, ids(players), random);
    ASSERT_TRUE(dealt.ok());
    std::uint32_t seen = 0;
    for (const Seat& seat : dealt->players()) {
      EXPECT_EQ(seat.hand.size(), players == 4 ? 6 : 7);
      // Compared with the earlier hands before this one is added to `seen`; the other way round
      // every hand would clash with itself.
      EXPECT_EQ(seen & seat.hand.mask(), 0u);
      seen |= seat.hand.mask();
      EXPECT_EQ(seat.points, 0);
    }
    EXPECT_TRUE(dealt->match.empty());
    // The undealt tiles are the boneyard: 14, 7 or 4.
    EXPECT_EQ(std::popcount(kFullSetMask & ~seen), 28 - players * (players == 4 ? 6 : 7));
  }
}

TEST(DominoesDeal, EveryTileReachesEverySeat) {
  // Over many deals each tile lands in each seat's hand at some point: the shuffle is not stuck.
  Xoshiro256 random(5);
  // One mask per seat, gathering every tile it has held. A seat gets 7 of 28 tiles, so a fair
  // shuffle misses a given tile 400 times in a row with a chance of (3/4)^400, which is next to
  // nothing. The generator is shared by all the deals, so each continues its sequence.
  std::array<std::uint32_t, 2> reached{};
  for (int i = 0; i < 400; ++i) {
    auto dealt = Dominoes_deal(Rules::Block, ids(2), random);
    for (int s = 0; s < 2; ++s) reached[s] |= dealt->seats[s].hand.mask();
  }
  EXPECT_EQ(reached[0], kFullSetMask);
  EXPECT_EQ(reached[1], kFullSetMask);
}

// Each line breaks one rule: too few players, too many, a repeated id, an empty id, the reserved
// id "match", and a rules number past the last.
TEST(DominoesDeal, RefusesImpossibleSeatLists) {
  Xoshiro256 random(1);
  EXPECT_FALSE(Dominoes_deal(Rules::Draw, ids(1), random).ok());
  EXPECT_FALSE(Dominoes_deal(Rules::Draw, ids(5), random).ok());
  EXPECT_FALSE(Dominoes_deal(Rules::Draw, std::vector<std::string>{"a", "a"}, random).ok());
  EXPECT_FALSE(Dominoes_deal(Rules::Draw, std::vector<std::string>{"a", ""}, random).ok());
  EXPECT_FALSE(Dominoes_deal(Rules::Draw, std::vector<std::string>{"a", "match"}, random).ok());
  EXPECT_FALSE(Dominoes_deal(static_cast<Rules>(3), ids(2), random).ok());
}

TEST(DominoesDeal, SameSeedSameDeal) {
  Xoshiro256 a(42);
  Xoshiro256 b(42);
  auto x = Dominoes_deal(Rules::AllFives, ids(3), a);
  auto y = Dominoes_deal(Rules::AllFives, ids(3), b);
  EXPECT_TRUE(x->sameGame(y.value()));
}

struct FirstCase {
  Rules rules;
  std::vector<TileList> hands;
  int opener;
};

TEST(DominoesFirstPlayerTurn, HighestRankedTileOpens) {
  // In the first case 66 beats 55. Under All Fives 55 ranks 11 and beats 46 with 10; 46 in turn
  // beats 05 and 14 with 5 each; and 33 ranks 1, as its total of 6 counts nothing and only the
  // double adds one.
  const FirstCase cases[] = {
      {Rules::Draw, {tiles({"01", "55"}), tiles({"66", "02"})}, 1},
      {Rules::Block, {tiles({"01", "55"}), tiles({"44", "02"}), tiles({"12"})}, 0},
      // No double dealt: every tile ranks -1, the first seat opens.
      {Rules::Draw, {tiles({"01", "02"}), tiles({"03", "04"})}, 0},
      {Rules::AllFives, {tiles({"46", "00"}), tiles({"55", "01"})}, 1},
      {Rules::AllFives, {tiles({"05", "14"}), tiles({"11", "46"})}, 1},
      // Only doubles rank above 0.
      {Rules::AllFives, {tiles({"01", "12"}), tiles({"02", "33"})}, 1},
  };
  for (const FirstCase& c : cases) {
    EXPECT_EQ(Dominoes_firstPlayerTurn(match(c.rules, "{}", c.hands)), c.opener);
  }
}

}  // namespace
}  // namespace qv::rules
