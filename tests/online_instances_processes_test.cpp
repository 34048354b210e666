// A whole online game across quorvel-server instances that share one PostgreSQL database: the
// client that creates the room talks to one instance, each joiner to another, and the match is
// played to its end as with a single server. Without a shared "public_url" the room's game_url
// names the instance that made the room, so every client's reads, writes and listens on the game
// node go there, while its room calls (polls, jumps, drops) go to its own instance, which knows
// the room and the node only from the shared change log.
#include "engine/testing/scratch_folder.h"
#include "server/testing/child_server.h"
#include "server/testing/pg_cluster.h"
#include "tests/online_match_processes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

namespace qv {
namespace {

using server::testing::ChildServer;
using server::testing::PgCluster;

class OnlineInstances : public ::testing::Test {
 protected:
  static constexpr int kInstances = 4;

  void SetUp() override {
    const std::string database = PgCluster::shared().freshDatabase();
    const std::string setting = "\"database\": " + nlohmann::json(database).dump();
    for (int i = 0; i < kInstances; ++i) {
      const auto dir = serverDirs_.path() / ("instance" + std::to_string(i));
      servers_[i] = server::testing::startServerProcess(QUORVEL_SERVER_BINARY, dir, bases_[i],
                                                        setting);
      ASSERT_FALSE(bases_[i].empty()) << "instance " << i << " did not start";
    }
  }

  ScratchFolder serverDirs_;
  ScratchFolder folders_;
  std::array<std::string, kInstances> bases_;
  std::array<std::unique_ptr<ChildServer>, kInstances> servers_;
};

TEST_F(OnlineInstances, FourClientsEachOnItsOwnInstancePlayAMatchToExactlyOneWinner) {
  game::testing::playOneMatch(folders_.path(), [this](int player) { return bases_[player]; });
}

}  // namespace
}  // namespace qv
