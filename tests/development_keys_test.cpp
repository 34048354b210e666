// The development keys of the table: S stores the current match in "match.dat", L restarts the
// table from it; a stored match that does not hold leaves the table as it is.

#include <gtest/gtest.h>

#include "engine/io/protected_file.h"
#include "tests/match_test_support.h"

namespace qv::game::testing {
namespace {

// Both tests start with "66" on the table and the CPU still to answer.
class DevelopmentKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    client.openMatch(cpuMatch(rules::Rules::Draw, "{}",
                              {handOf({"66", "56", "13", "14", "15", "16", "04"}),
                               handOf({"55", "45", "02", "03", "12", "23", "46"})}));
    // A lit tile shows that the local turn has begun; the drag waits for it.
    ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
    client.dragTileOnto("66", 360, 640);
  }
  void press(int key) {
    client.game().script().key(key);
    client.playScript();
  }

  ClientGame client;
};

TEST_F(DevelopmentKeys, SStoresTheMatchAndLPlaysOnFromIt) {
  press('s');
  // Read back with the game's own "file_key" setting, as the file is stored protected.
  auto stored = loadProtected(client.files(), "match.dat", client.game().setting("file_key"));
  ASSERT_TRUE(stored.has_value());
  const nlohmann::json saved = nlohmann::json::parse(stored->text("game"));
  EXPECT_EQ(saved["data"]["match"], client.controller()->document["data"]["match"]);
  // The CPU's answer has to land first, or the table after L would look the same as before it.
  ASSERT_TRUE(client.stepUntil([&] { return client.boardTile("46") != nullptr; }, 200));

  // The serial tells one table from the next: a restart changes it, and a refused load must leave
  // it alone.
  const std::uint64_t before = client.controller()->serial();
  press('l');
  ASSERT_NE(client.controller(), nullptr);
  EXPECT_NE(client.controller()->serial(), before) << "the table starts again";
  EXPECT_EQ(client.boardTile("46"), nullptr) << "the CPU's later move is undone";
  EXPECT_NE(client.boardTile("66"), nullptr);
  EXPECT_EQ(client.controller()->playerTurn(), "CPU_1");
}

TEST_F(DevelopmentKeys, LWithADamagedFileKeepsTheTable) {
  // Plain text in place of a protected file, so the load fails before there is a match to restart
  // from.
  ASSERT_TRUE(client.files().writeText("match.dat", "not a map"));
  const std::uint64_t before = client.controller()->serial();
  press('l');
  EXPECT_EQ(client.controller()->serial(), before);
  EXPECT_NE(client.boardTile("66"), nullptr);
}

}  // namespace
}  // namespace qv::game::testing
