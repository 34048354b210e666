/*
 * Runs one match between separate client processes and judges it from what they print and how they
 * exit. The first client's opening line carries the room code, so it must be read before the
 * joiners can be started. Once all are running, each one's remaining output is searched for its
 * closing JSON summary, and the summaries are compared with each other.
 */
#include "tests/online_match_processes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qv::game::testing {

using nlohmann::json;
using server::testing::ChildLimits;
using server::testing::ChildServer;

namespace {

constexpr int kPlayers = 4;
// Block under four players: one hand, all 28 tiles dealt, so the match is short.
constexpr const char* kCreate = "online:create:1:4";
// 30 frames a second: four minutes at most for a client, a match taking well under two.
constexpr const char* kFrameBound = "7200";

}  // namespace

std::string ClientProcess::log() const {
  std::ifstream in(dataDir / "log.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

json lastSummary(const std::string& out) {
  std::istringstream lines(out);
  json found;
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a line that is not JSON parses to a discarded value, which is no
    // object, so ordinary text is skipped. A later object replaces an earlier one.
    json parsed = json::parse(line, nullptr, false);
    if (parsed.is_object()) found = std::move(parsed);
  }
  return found;
}

ClientProcess startClient(const std::filesystem::path& folders, const std::string& server,
                          const std::string& what, int seed) {
  ClientProcess c;
  // The seed also names the folder, so two clients of one match must not share a seed, or they
  // would share data and log.
  c.dataDir = folders / ("player" + std::to_string(seed));
  std::filesystem::create_directories(c.dataDir);
  ChildLimits limits;
  limits.stderrFile = (c.dataDir / "log.txt").string();
  c.process = std::make_unique<ChildServer>(
      QUORVEL_CLIENT_BINARY,
      std::vector<std::string>{"--headless", "--autoplay", "--server", server, "--start", what,
                               "--frames", kFrameBound, "--seed", std::to_string(seed),
                               "--data-dir", c.dataDir.string()},
      limits);
  return c;
}

void playOneMatch(const std::filesystem::path& folders,
                  const std::function<std::string(int player)>& serverFor) {
  std::vector<ClientProcess> clients;
  clients.push_back(startClient(folders, serverFor(0), kCreate, 1));
  const std::string first = clients[0].process->firstLine();
  ASSERT_TRUE(first.starts_with("room ")) << "first line: " << first << "\n" << clients[0].log();
  // Drops the five characters of "room ", so "room AB12C" yields "AB12C".
  const std::string room = first.substr(5);
  for (int player = 1; player < kPlayers; ++player) {
    clients.push_back(startClient(folders, serverFor(player), "online:join:" + room, player + 1));
  }

  int winners = 0;
  std::vector<int> moves;
  for (auto& c : clients) {
    // The whole match is already under way here, so collecting the clients one after another does
    // not hold up the start of any of them.
    const std::string out = c.process->rest();
    const int status = c.process->wait();
    SCOPED_TRACE(c.dataDir.filename().string());
    EXPECT_EQ(status, 0) << c.log();
    const json summary = lastSummary(out);
    ASSERT_TRUE(summary.is_object()) << "no summary line in: " << out << "\n" << c.log();
    EXPECT_EQ(summary.value("room", ""), room);
    const std::string result = summary.value("result", "");
    EXPECT_TRUE(result == "won" || result == "lost") << summary;
    winners += result == "won" ? 1 : 0;
    // The type is checked before the get below, which would throw on a missing or non-numeric
    // count.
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

}  // namespace qv::game::testing
