// Sign-ups against each server setup (one server on SQLite, one and three instances on one
// PostgreSQL database): a fixed number of new accounts made by callers that each wait for their
// reply before the next, spread evenly over the instances. Measures sign-ups per second, the
// mean and p99 time of one, and the servers' CPU. Every reply waits for its account's durable
// write, so this is the write path's cost per request.
#include "bench/http_callers.h"
#include "bench/latencies.h"
#include "bench/server_cluster.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

namespace qv::bench {
namespace {

constexpr int kSignUps = 4000;
constexpr int kCallersPerInstance = 8;

struct SignUpTimes {
  std::vector<double> ms;
  std::int64_t failed = 0;
};

// Sends `count` sign-ups, the next to the next instance that has an idle connection.
void signUpAll(boost::asio::io_context& io, std::vector<std::unique_ptr<CallerPool>>& pools,
               int count, SignUpTimes& times) {
  std::size_t next = 0;
  for (int i = 0; i < count;) {
    bool sent = false;
    for (std::size_t tried = 0; tried < pools.size() && !sent; ++tried) {
      auto& pool = *pools[next];
      next = (next + 1) % pools.size();
      sent = pool.post("/auth/v1/accounts:signUp?key=bench", {{"returnSecureToken", true}},
                       [&times](const AsyncCaller::Reply& r) {
                         if (r.ok && r.status == 200) {
                           times.ms.push_back(r.ms);
                         } else {
                           ++times.failed;
                         }
                       });
    }
    if (sent) {
      ++i;
    } else {
      io.run_one_for(std::chrono::milliseconds(1));
    }
  }
  for (auto& pool : pools) runUntilIdle(io, *pool);
}

void BM_SignUps(benchmark::State& state) {
  const ServerSetup setup = setupOf(state.range(0));
  state.SetLabel(setupLabel(setup));
  for (auto _ : state) {
    ServerCluster servers(setup, unlimitedSettings());
    if (!servers.ready()) {
      state.SkipWithError(servers.problem().c_str());
      return;
    }
    boost::asio::io_context io;
    const auto keepRunning = boost::asio::make_work_guard(io);
    std::vector<std::unique_ptr<CallerPool>> pools;
    for (int i = 0; i < servers.size(); ++i) {
      pools.push_back(std::make_unique<CallerPool>(io, servers.port(i), kCallersPerInstance));
    }
    SignUpTimes warmUp;
    signUpAll(io, pools, kSignUps / 10, warmUp);

    SignUpTimes times;
    const double cpuAtStart = servers.cpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    signUpAll(io, pools, kSignUps, times);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    const double total = std::accumulate(times.ms.begin(), times.ms.end(), 0.0);
    state.counters["callers"] = static_cast<double>(pools.size() * kCallersPerInstance);
    state.counters["sign_ups_per_s"] = static_cast<double>(times.ms.size()) / seconds;
    state.counters["failed"] = static_cast<double>(times.failed);
    state.counters["mean_ms"] = times.ms.empty() ? 0 : total / static_cast<double>(times.ms.size());
    state.counters["p99_ms"] = percentile(times.ms, 0.99);
    state.counters["server_cpu_pct"] = 100.0 * (servers.cpuSeconds() - cpuAtStart) / seconds;
  }
}

// Setup: 0 SQLite, 1 one instance on PostgreSQL, 2 three.
BENCHMARK(BM_SignUps)
    ->ArgName("setup")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench
