// quorvel-server's room service under the polling of its lobbies: R rooms, each with 4 viewers
// polling it (onlineRoom_viewer) every 2 s, while other players create rooms, fill, start and
// remove them. Measures the time of each poll (p50, p99) and the server's CPU. The polls keep a
// fixed pace: a poll that finds every connection busy is counted as not sent, not queued.
#include "bench/child_server.h"
#include "bench/http_callers.h"
#include "bench/latencies.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kViewersPerRoom = 4;
constexpr double kPollSeconds = 2.0;
constexpr int kPollConnections = 512;
constexpr int kSetupConnections = 64;
constexpr int kChurnPairs = 64;
constexpr auto kWarmUp = std::chrono::seconds(4);
constexpr auto kMeasure = std::chrono::seconds(10);

// Rooms of four waiting players: the first creates it, the other three join by polling.
std::vector<std::string> makeRooms(boost::asio::io_context& io, CallerPool& pool,
                                   const std::vector<Player>& viewers, int rooms) {
  std::vector<std::string> ids(static_cast<std::size_t>(rooms));
  sendAll(io, pool, rooms, [&](int r, CallerPool& p) {
    const Player& admin = viewers[static_cast<std::size_t>(r * kViewersPerRoom)];
    return p.post("/functions/onlineRoom_create",
                  {{"token", admin.token}, {"name", "room " + std::to_string(r)}, {"private_", 0},
                   {"matchInitData", {{"maxPlayers", kViewersPerRoom}, {"rules", 0}}}},
                  [&ids, r](const AsyncCaller::Reply& reply) {
                    const Json j = Json::parse(reply.body, nullptr, false);
                    if (j.is_object()) ids[static_cast<std::size_t>(r)] = j.value("roomID", "");
                  });
  });
  sendAll(io, pool, rooms * kViewersPerRoom, [&](int v, CallerPool& p) {
    return p.post("/functions/onlineRoom_viewer",
                  {{"token", viewers[static_cast<std::size_t>(v)].token},
                   {"roomID", ids[static_cast<std::size_t>(v / kViewersPerRoom)]}},
                  [](const AsyncCaller::Reply&) {});
  });
  return ids;
}

// One pair of players going round: create a room, the guest joins, start request,
// confirmation, start, then the admin removes the room.
class ChurnPair {
 public:
  ChurnPair(Player admin, Player guest) : admin_(std::move(admin)), guest_(std::move(guest)) {}
  bool idle() const { return step_ == 0 && !waiting_; }
  void begin(CallerPool& pool) {
    step_ = 1;
    next(pool);
  }
  std::int64_t rounds() const { return rounds_; }
  std::int64_t refusals() const { return refusals_; }

 private:
  void next(CallerPool& pool) {
    const Json order = {admin_.uid, guest_.uid};
    std::string name;
    Json body;
    switch (step_) {
      case 1:
        name = "onlineRoom_create";
        body = {{"token", admin_.token}, {"name", "churn"}, {"private_", 0},
                {"matchInitData", {{"maxPlayers", 2}}}};
        break;
      case 2:
        name = "onlineRoom_viewer";
        body = {{"token", guest_.token}, {"roomID", room_}};
        break;
      case 3:
        name = "onlineRoom_startRequest";
        body = {{"token", admin_.token}, {"roomID", room_}, {"playerList", order}};
        break;
      case 4:
        name = "onlineRoom_confirmation";
        body = {{"token", guest_.token}, {"roomID", room_}, {"confirmation", 1}};
        break;
      case 5:
        name = "onlineRoom_start";
        body = {{"token", admin_.token},
                {"roomID", room_},
                {"initData", {{"order", order}, {"playerTurn", admin_.uid}}}};
        break;
      case 6:
        name = "onlineRoom_remove";
        body = {{"token", admin_.token}, {"roomID", room_}};
        break;
      default:
        step_ = 0;
        ++rounds_;
        return;
    }
    waiting_ = true;
    if (!pool.post("/functions/" + name, body, [this, &pool](const AsyncCaller::Reply& r) {
          waiting_ = false;
          if (r.status != 200) ++refusals_;
          if (step_ == 1) {
            const Json j = Json::parse(r.body, nullptr, false);
            room_ = j.is_object() ? j.value("roomID", "") : "";
          }
          ++step_;
          next(pool);
        })) {
      // Every connection busy: this round ends here and the pair waits for the next one.
      waiting_ = false;
      step_ = 0;
    }
  }

  Player admin_, guest_;
  std::string room_;
  int step_ = 0;
  bool waiting_ = false;
  std::int64_t rounds_ = 0;
  std::int64_t refusals_ = 0;
};

struct PollStats {
  bool measuring = false;
  std::vector<double> ms;
  std::int64_t sent = 0;
  std::int64_t lost = 0;     // no reply, or a reply without the room
  std::int64_t notSent = 0;  // every connection busy at its time
};

void sendPoll(CallerPool& polls, const Player& viewer, const std::string& room, PollStats& stats) {
  const bool posted = polls.post(
      "/functions/onlineRoom_viewer", {{"token", viewer.token}, {"roomID", room}},
      [&stats, counted = stats.measuring](const AsyncCaller::Reply& r) {
        if (!counted) return;
        stats.ms.push_back(r.ms);
        if (!r.ok || r.body.find("\"onlineRoom\"") == std::string::npos) ++stats.lost;
      });
  if (!stats.measuring) return;
  ++(posted ? stats.sent : stats.notSent);
}

// Sets the first idle pair going; when none is idle, this round is skipped.
void startChurn(std::vector<std::unique_ptr<ChurnPair>>& pairs, CallerPool& pool) {
  for (auto& p : pairs) {
    if (!p->idle()) continue;
    p->begin(pool);
    return;
  }
}

void BM_RoomPolling(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const int churnPerSecond = static_cast<int>(state.range(1));
  raiseDescriptorLimit();
  for (auto _ : state) {
    Json settings = unlimitedSettings();
    settings["max_connections_per_address"] = 100'000;
    settings["io_threads"] = 2;
    ChildServer server(settings);
    if (server.port() == 0) return state.SkipWithError("the server did not start");
    boost::asio::io_context io;
    // run_for would stop the context for good whenever it ran out of work between two calls.
    const auto keepRunning = boost::asio::make_work_guard(io);
    CallerPool setup(io, server.port(), kSetupConnections);
    const auto viewers = signUp(io, setup, rooms * kViewersPerRoom);
    const auto churners = signUp(io, setup, 2 * kChurnPairs);
    const auto ids = makeRooms(io, setup, viewers, rooms);

    std::vector<std::unique_ptr<ChurnPair>> pairs;
    for (int i = 0; i < kChurnPairs; ++i) {
      pairs.push_back(std::make_unique<ChurnPair>(churners[static_cast<std::size_t>(2 * i)],
                                                  churners[static_cast<std::size_t>(2 * i + 1)]));
    }
    CallerPool churnPool(io, server.port(), kChurnPairs);
    CallerPool polls(io, server.port(), kPollConnections);
    PollStats stats;
    const double pollsPerSecond = static_cast<double>(viewers.size()) / kPollSeconds;

    std::int64_t pollsDue = 0, churnsDue = 0;
    const auto begin = Clock::now();
    const auto measureFrom = begin + kWarmUp;
    const auto end = measureFrom + kMeasure;
    double cpuAtStart = 0;
    std::int64_t roundsAtStart = 0;
    auto rounds = [&] {
      std::int64_t n = 0;
      for (const auto& p : pairs) n += p->rounds();
      return n;
    };
    while (Clock::now() < end) {
      const auto now = Clock::now();
      if (!stats.measuring && now >= measureFrom) {
        stats.measuring = true;
        cpuAtStart = server.cpuSeconds();
        roundsAtStart = rounds();
      }
      const double elapsed = std::chrono::duration<double>(now - begin).count();
      // Viewer v polls at v / pollsPerSecond, then every kPollSeconds.
      for (const auto due = static_cast<std::int64_t>(elapsed * pollsPerSecond); pollsDue < due;
           ++pollsDue) {
        const auto v = static_cast<std::size_t>(pollsDue) % viewers.size();
        sendPoll(polls, viewers[v], ids[v / kViewersPerRoom], stats);
      }
      for (const auto due = static_cast<std::int64_t>(elapsed * churnPerSecond); churnsDue < due;
           ++churnsDue) {
        startChurn(pairs, churnPool);
      }
      io.run_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(kMeasure).count();
    const double cpu = server.cpuSeconds() - cpuAtStart;
    const double churned = static_cast<double>(rounds() - roundsAtStart);
    stats.measuring = false;
    runUntilIdle(io, polls);
    std::int64_t refusals = 0;
    for (const auto& p : pairs) refusals += p->refusals();
    state.SetIterationTime(seconds);
    state.counters["polls_per_s"] = static_cast<double>(stats.sent) / seconds;
    state.counters["polls_not_sent"] = static_cast<double>(stats.notSent);
    state.counters["polls_lost"] = static_cast<double>(stats.lost);
    state.counters["rooms_churned_per_s"] = churned / seconds;
    state.counters["churn_refusals"] = static_cast<double>(refusals);
    state.counters["p50_ms"] = percentile(stats.ms, 0.50);
    state.counters["p99_ms"] = percentile(stats.ms, 0.99);
    state.counters["server_cpu_pct"] = 100.0 * cpu / seconds;
    state.counters["server_rss_mb"] = server.residentMegabytes();
  }
}

BENCHMARK(BM_RoomPolling)
    ->ArgNames({"rooms", "churn_per_s"})
    ->Args({2000, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench
