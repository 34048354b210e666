// Whole online games between processes, as players run them: quorvel-server on its own, and four
// `quorvel --headless --autoplay` clients that meet through the command line (one creates the
// room and prints its code, three join it) and play the match to its end, each printing one JSON
// line with its outcome. Every client keeps real time, so a match takes as long as it would for
// people; each one's --frames is its bound, and a client that hangs is killed by that bound.
#include "engine/testing/scratch_folder.h"
#include "server/testing/child_server.h"
#include "tests/online_match_processes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qv {
namespace {

class OnlineProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = server::testing::startServerProcess(QUORVEL_SERVER_BINARY, serverDir_.path(), base_);
    ASSERT_FALSE(base_.empty()) << "quorvel-server did not start";
  }

  ScratchFolder serverDir_;
  ScratchFolder folders_;
  std::string base_;
  std::unique_ptr<server::testing::ChildServer> server_;
};

TEST_F(OnlineProcesses, FourHeadlessClientsPlayAMatchToExactlyOneWinner) {
  game::testing::playOneMatch(folders_.path(), [this](int) { return base_; });
}

}  // namespace
}  // namespace qv
