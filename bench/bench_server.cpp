// quorvel-server under streaming load: N event streams spread over game nodes (two players per
// node, each with several streams on it), W writes per second of the node's "data" by one of its
// players. Measures the time from sending a write to each stream receiving its event (p50, p99),
// the writes served (a 2xx reply), and the servers' CPU and memory. The servers run as child
// processes so their figures are their own; this program is the load. Each player connects from
// a loopback address of its own, as players on their own machines would, so the server's
// connection cap per address holds.
// Setups: one server on SQLite, one instance on PostgreSQL, three instances on one PostgreSQL
// database. With three, each node's streams are on one instance (the nodes shared out in turn)
// and its writes go to the next instance, so every latency crosses instances through the shared
// change log.
#include "bench/child_server.h"
#include "bench/event_stream.h"
#include "bench/http_callers.h"
#include "bench/latencies.h"
#include "bench/server_cluster.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kStreamsPerPlayer = 4;
constexpr int kWriterConnections = 64;  // per instance
constexpr int kSetupConnections = 32;   // per instance
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kMeasure = std::chrono::seconds(8);

struct Game {
  std::string room;
  Player players[2];
  int home = 0;  // the instance its streams are on
};

// `count` started two-player games made through `pool` (the instance `home`).
std::vector<Game> makeGames(boost::asio::io_context& io, CallerPool& pool, int count, int home) {
  const auto players = signUp(io, pool, 2 * count);
  std::vector<Game> games(static_cast<std::size_t>(count));
  for (std::size_t g = 0; g < games.size(); ++g) {
    games[g].players[0] = players[2 * g];
    games[g].players[1] = players[2 * g + 1];
    games[g].home = home;
  }
  auto each = [&](const std::function<bool(Game&, CallerPool&)>& call) {
    sendAll(io, pool, count,
            [&](int g, CallerPool& p) { return call(games[static_cast<std::size_t>(g)], p); });
  };
  const auto ignore = [](const AsyncCaller::Reply&) {};
  each([](Game& game, CallerPool& p) {
    return p.post("/functions/onlineRoom_create",
                  {{"token", game.players[0].token}, {"name", "bench"}, {"private_", 0},
                   {"matchInitData", {{"maxPlayers", 2}}}},
                  [&game](const AsyncCaller::Reply& r) {
                    const Json j = Json::parse(r.body, nullptr, false);
                    if (j.is_object()) game.room = j.value("roomID", "");
                  });
  });
  each([&](Game& game, CallerPool& p) {
    return p.post("/functions/onlineRoom_viewer",
                  {{"token", game.players[1].token}, {"roomID", game.room}}, ignore);
  });
  each([&](Game& game, CallerPool& p) {
    return p.post("/functions/onlineRoom_startRequest",
                  {{"token", game.players[0].token},
                   {"roomID", game.room},
                   {"playerList", {game.players[0].uid, game.players[1].uid}}},
                  ignore);
  });
  each([&](Game& game, CallerPool& p) {
    return p.post("/functions/onlineRoom_confirmation",
                  {{"token", game.players[1].token}, {"roomID", game.room}, {"confirmation", 1}},
                  ignore);
  });
  each([&](Game& game, CallerPool& p) {
    return p.post("/functions/onlineRoom_start",
                  {{"token", game.players[0].token},
                   {"roomID", game.room},
                   {"initData",
                    {{"order", {game.players[0].uid, game.players[1].uid}},
                     {"playerTurn", game.players[0].uid}}}},
                  ignore);
  });
  return games;
}

// What the load saw while measuring.
struct Recorder {
  bool measuring = false;
  std::vector<double> latenciesMs;
  std::int64_t events = 0;
  std::int64_t offered = 0;
  std::int64_t notSent = 0;  // every connection to the instance was busy
  std::int64_t served = 0;   // a 2xx reply
  std::int64_t refused = 0;  // another reply, or none
};

// The handler of a stream's events: the latency of each event that carries a send time.
EventStream::Handler recordLatency(Recorder& recorder) {
  return [&recorder](const std::string& event) {
    const auto t = event.find("\"sent\":");
    if (t == std::string::npos || !recorder.measuring) return;
    const std::int64_t sent = std::stoll(event.substr(t + 7));
    recorder.latenciesMs.push_back(static_cast<double>(nowNs() - sent) / 1e6);
    ++recorder.events;
  };
}

// The instance that takes the writes of a game: the next one after its streams' instance.
int writeInstance(const Game& game, int instances) { return (game.home + 1) % instances; }

void sendWrite(CallerPool& pool, const Game& game, std::int64_t sequence, Recorder& recorder) {
  const bool measured = recorder.measuring;
  if (measured) ++recorder.offered;
  const bool sent = pool.put(
      "/db/games/" + game.room + "/data/move.json?auth=" + game.players[0].token + "&print=silent",
      {{"seq", sequence}, {"sent", nowNs()}}, [&recorder, measured](const AsyncCaller::Reply& r) {
        if (!measured) return;
        ++(r.ok && r.status < 300 ? recorder.served : recorder.refused);
      });
  if (!sent && measured) ++recorder.notSent;
}

double ownCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_StreamingListeners(benchmark::State& state) {
  const ServerSetup setup = setupOf(state.range(0));
  const int listeners = static_cast<int>(state.range(1));
  const int writesPerSecond = static_cast<int>(state.range(2));
  state.SetLabel(setupLabel(setup));
  raiseDescriptorLimit();
  for (auto _ : state) {
    ServerCluster servers(setup, unlimitedSettings());
    if (!servers.ready()) {
      state.SkipWithError(servers.problem().c_str());
      return;
    }
    const int instances = servers.size();
    boost::asio::io_context io;
    const auto keepRunning = boost::asio::make_work_guard(io);
    std::vector<Game> games;
    const int gameCount = listeners / (2 * kStreamsPerPlayer);
    for (int i = 0; i < instances; ++i) {
      CallerPool setupPool(io, servers.port(i), kSetupConnections);
      const int share = gameCount / instances + (i < gameCount % instances ? 1 : 0);
      for (auto& g : makeGames(io, setupPool, share, i)) games.push_back(std::move(g));
    }

    Recorder recorder;
    std::vector<std::shared_ptr<EventStream>> readers;
    int player = 0;
    for (const auto& game : games) {
      for (const auto& p : game.players) {
        const auto source = playerAddress(player++);
        for (int s = 0; s < kStreamsPerPlayer; ++s) {
          auto reader = std::make_shared<EventStream>(io, recordLatency(recorder));
          reader->start(servers.port(game.home), "/db/games/" + game.room + ".json?auth=" + p.token,
                        source);
          readers.push_back(reader);
        }
      }
    }
    std::vector<std::unique_ptr<CallerPool>> writers;
    for (int i = 0; i < instances; ++i) {
      writers.push_back(std::make_unique<CallerPool>(io, servers.port(i), kWriterConnections));
    }

    // Wait until every stream has its first event.
    const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
    std::size_t ready = 0;
    while (ready < readers.size() && Clock::now() < setupDeadline) {
      io.run_for(std::chrono::milliseconds(20));
      ready = 0;
      for (auto& r : readers) ready += r->started() ? 1 : 0;
    }

    std::mt19937 random(7);
    std::int64_t sequence = 0;
    const auto begin = Clock::now();
    const auto measureFrom = begin + kWarmUp;
    const auto end = measureFrom + kMeasure;
    double cpuAtStart = 0, loadCpuAtStart = 0;
    while (Clock::now() < end) {
      const auto now = Clock::now();
      if (!recorder.measuring && now >= measureFrom) {
        recorder.measuring = true;
        cpuAtStart = servers.cpuSeconds();
        loadCpuAtStart = ownCpuSeconds();
      }
      const double elapsed = std::chrono::duration<double>(now - begin).count();
      const auto due = static_cast<std::int64_t>(elapsed * writesPerSecond);
      while (sequence < due) {
        const Game& game = games[random() % games.size()];
        sendWrite(*writers[static_cast<std::size_t>(writeInstance(game, instances))], game,
              ++sequence, recorder);
      }
      io.run_for(std::chrono::microseconds(200));
    }
    recorder.measuring = false;
    const double seconds = std::chrono::duration<double>(kMeasure).count();
    const double cpu = servers.cpuSeconds() - cpuAtStart;
    state.SetIterationTime(seconds);
    state.counters["streams_ready"] = static_cast<double>(ready);
    state.counters["offered_per_s"] = static_cast<double>(recorder.offered) / seconds;
    state.counters["served_per_s"] = static_cast<double>(recorder.served) / seconds;
    state.counters["not_sent"] = static_cast<double>(recorder.notSent);
    state.counters["refused"] = static_cast<double>(recorder.refused);
    state.counters["events_per_s"] = static_cast<double>(recorder.events) / seconds;
    state.counters["p50_ms"] = percentile(recorder.latenciesMs, 0.50);
    state.counters["p99_ms"] = percentile(recorder.latenciesMs, 0.99);
    state.counters["server_cpu_pct"] = 100.0 * cpu / seconds;
    state.counters["server_rss_mb"] = servers.residentMegabytes();
    state.counters["load_cpu_pct"] = 100.0 * (ownCpuSeconds() - loadCpuAtStart) / seconds;
  }
}

// Setup (0 SQLite, 1 one instance on PostgreSQL, 2 three), listeners, writes offered per second:
// the rates climb so that each setup's highest rate with p99 under 50 ms shows.
BENCHMARK(BM_StreamingListeners)
    ->ArgNames({"setup", "listeners", "writes_per_s"})
    ->ArgsProduct({{0, 1, 2}, {10000}, {1000, 2000, 4000, 8000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench

BENCHMARK_MAIN();
