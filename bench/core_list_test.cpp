#include "bench/core_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::bench {
namespace {

TEST(CoreList, ReadsCoresAndRanges) {
  struct Case {
    std::string list;
    std::vector<int> cores;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"2", {2}},
      {"2,3", {2, 3}},
      {"2-4,7", {2, 3, 4, 7}},
      {"5-5", {5}},
      {"1,x,3", {1, 3}},  // a bad item is left out, the rest kept
      {"4-2", {}},         // a reversed range names no core
  };
  for (const auto& c : cases) EXPECT_EQ(parseCoreList(c.list), c.cores) << c.list;
}

TEST(CoreList, SharesCoresOutInOrder) {
  struct Case {
    std::string list;
    int parts;
    std::vector<std::string> shares;
  };
  const std::vector<Case> cases = {
      {"2", 1, {"2"}},
      {"2-4", 3, {"2", "3", "4"}},
      {"2-7", 3, {"2,3", "4,5", "6,7"}},
      {"2-5", 3, {"2", "3", "4"}},        // a core left over is not handed to one part
      {"2,3", 3, {"2,3", "2,3", "2,3"}},  // too few to share: each runs on all of them
      {"", 3, {"", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shareCores(c.list, c.parts), c.shares) << c.list << " among " << c.parts;
  }
}

}  // namespace
}  // namespace qv::bench
