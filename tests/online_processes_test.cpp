// Whole online games between processes, as players run them: quorvel-server on its own, and four
// `quorvel --headless --autoplay` clients that meet through the command line (one creates the
// room and prints its code, three join it) and play the match to its end, each printing one JSON
// line with its outcome. Every client keeps real time, so a match takes as long as it would for
// people; each one's --frames is its bound, and a client that hangs is killed by that bound.
#include "engine/testing/scratch_folder.h"
#include "server/testing/child_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

using server::testing::ChildLimits;
using server::testing::ChildServer;
using nlohmann::json;

constexpr int kPlayers = 4;
// Block under four players: one hand, all 28 tiles dealt, so the match is short.
constexpr const char* kCreate = "online:create:1:4";
// 30 frames a second: four minutes at most for a client, a match taking well under two.
constexpr const char* kFrameBound = "7200";

struct Client {
  std::filesystem::path dataDir;
  std::unique_ptr<ChildServer> process;
};

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last line of a client's standard output that holds a JSON object, or null.
json lastSummary(const std::string& out) {
  std::istringstream lines(out);
  json found;
  for (std::string line; std::getline(lines, line);) {
    json parsed = json::parse(line, nullptr, false);
    if (parsed.is_object()) found = std::move(parsed);
  }
  return found;
}

class OnlineProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = server::testing::startServerProcess(QUORVEL_SERVER_BINARY, serverDir_.path(), base_);
    ASSERT_FALSE(base_.empty()) << "quorvel-server did not start";
  }

  Client start(const std::string& what, int seed) {
    Client c;
    c.dataDir = folders_.path() / ("player" + std::to_string(seed));
    std::filesystem::create_directories(c.dataDir);
    ChildLimits limits;
    limits.stderrFile = (c.dataDir / "log.txt").string();
    c.process = std::make_unique<ChildServer>(
        QUORVEL_CLIENT_BINARY,
        std::vector<std::string>{"--headless", "--autoplay", "--server", base_, "--start", what,
                                 "--frames", kFrameBound, "--seed", std::to_string(seed),
                                 "--data-dir", c.dataDir.string()},
        limits);
    return c;
  }

  static std::string logOf(const Client& c) { return readFile(c.dataDir / "log.txt"); }

  ScratchFolder serverDir_;
  ScratchFolder folders_;
  std::string base_;
  std::unique_ptr<ChildServer> server_;
};

TEST_F(OnlineProcesses, FourHeadlessClientsPlayAMatchToExactlyOneWinner) {
  std::vector<Client> clients;
  clients.push_back(start(kCreate, 1));
  const std::string first = clients[0].process->firstLine();
  ASSERT_TRUE(first.starts_with("room ")) << "first line: " << first << "\n" << logOf(clients[0]);
  const std::string room = first.substr(5);
  for (int seed = 2; seed <= kPlayers; ++seed) clients.push_back(start("online:join:" + room, seed));

  int winners = 0;
  std::vector<int> moves;
  for (auto& c : clients) {
    const std::string out = c.process->rest();
    const int status = c.process->wait();
    SCOPED_TRACE(c.dataDir.filename().string());
    EXPECT_EQ(status, 0) << logOf(c);
    const json summary = lastSummary(out);
    ASSERT_TRUE(summary.is_object()) << "no summary line in: " << out << "\n" << logOf(c);
    EXPECT_EQ(summary.value("room", ""), room);
    const std::string result = summary.value("result", "");
    EXPECT_TRUE(result == "won" || result == "lost") << summary;
    winners += result == "won" ? 1 : 0;
    ASSERT_TRUE(summary.contains("points") && summary["points"].is_number_integer()) << summary;
    ASSERT_TRUE(summary.contains("moves") && summary["moves"].is_number_integer()) << summary;
    moves.push_back(summary["moves"].get<int>());
  }
  EXPECT_EQ(winners, 1);
  // Every client laid out the same match.
  ASSERT_EQ(moves.size(), static_cast<std::size_t>(kPlayers));
  for (int m : moves) EXPECT_EQ(m, moves.front());
  EXPECT_GT(moves.front(), 0);
}

}  // namespace
}  // namespace qv
