#include "game/rules/tile_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/rules/random.h"

namespace qv::rules {
namespace {

std::vector<Tile> contents(const TileList& list) { return {list.begin(), list.end()}; }

// The list against a plain vector through random appends and removals, across the short lists (held as
// one word) and the long ones, so that removals also meet places left over from longer lists.
TEST(TileList, RemovalsAndAppendsKeepTheOrderOfAPlainList) {
  Xoshiro256 random(11);
  TileList list;
  std::vector<Tile> model;
  for (int step = 0; step < 20000; ++step) {
    const Tile t = Tile::fromIndex(static_cast<int>(Random_below(random, kTileCount)));
    const bool held = std::find(model.begin(), model.end(), t) != model.end();
    // Grow towards long lists and shrink towards short ones in turns.
    const bool growing = (step / 500) % 2 == 0;
    if (growing ? Random_below(random, 4) != 0 : Random_below(random, 4) == 0) {
      ASSERT_EQ(list.push_back(t), !held);
      if (!held) model.push_back(t);
    } else {
      ASSERT_EQ(list.remove(t), held);
      if (held) model.erase(std::find(model.begin(), model.end(), t));
    }
    ASSERT_EQ(contents(list), model) << "step " << step;
    ASSERT_EQ(list.size(), static_cast<int>(model.size()));
  }
}

TEST(TileList, RemovingEachPlaceOfEachLength) {
  for (int length = 1; length <= kTileCount; ++length) {
    for (int place = 0; place < length; ++place) {
      TileList list;
      std::vector<Tile> model;
      for (int i = 0; i < length; ++i) {
        const Tile t = Tile::fromIndex((i * 11 + 5) % kTileCount);
        list.push_back(t);
        model.push_back(t);
      }
      const Tile gone = model[place];
      model.erase(model.begin() + place);
      EXPECT_TRUE(list.remove(gone));
      EXPECT_FALSE(list.contains(gone));
      EXPECT_EQ(contents(list), model) << "length " << length << " place " << place;
    }
  }
}

TEST(TileList, FirstOfIsTheFirstInListOrder) {
  Xoshiro256 random(3);
  for (int round = 0; round < 3000; ++round) {
    TileList list;
    const int length = 1 + static_cast<int>(Random_below(random, kTileCount));
    while (list.size() < length) list.push_back(Tile::fromIndex(static_cast<int>(Random_below(random, kTileCount))));
    // A random subset of the set, some of it in the list.
    const auto tiles = static_cast<std::uint32_t>(random.next()) & kFullSetMask;
    Tile expected = list[0];
    for (Tile t : list) {
      if ((tiles & t.bit()) != 0) {
        expected = t;
        break;
      }
    }
    EXPECT_EQ(list.firstOf(tiles), expected) << "length " << length << " tiles " << tiles;
  }
  EXPECT_EQ(TileList{}.firstOf(kFullSetMask), Tile{});
}

}  // namespace
}  // namespace qv::rules
