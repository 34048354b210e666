// quorvel-server under streaming load: N event streams spread over game nodes (two players per
// node, each with several streams on it), W writes per second of the node's "data" by one of its
// players. Measures the time from sending a write to each stream receiving its event (p50, p99),
// and the server process's CPU and memory. The server runs as a child process so its figures are
// its own; this program is the load. Each player connects from a loopback address of its own, as
// players on their own machines would, so the server's connection cap per address holds.
#include "bench/child_server.h"
#include "bench/event_stream.h"
#include "bench/http_callers.h"
#include "bench/latencies.h"

#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kStreamsPerPlayer = 4;
constexpr int kWriterConnections = 64;
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kMeasure = std::chrono::seconds(8);

struct Game {
  std::string room;
  std::string writerToken;
  std::vector<std::string> playerTokens;
};

std::vector<Game> makeGames(SetupClient& client, int count) {
  std::vector<Game> games;
  for (int g = 0; g < count; ++g) {
    std::string tokens[2], uids[2];
    for (int p = 0; p < 2; ++p) {
      const Json a = client.post("/auth/v1/accounts:signUp?key=bench", {{"returnSecureToken", true}});
      tokens[p] = a["idToken"];
      uids[p] = a["localId"];
    }
    const std::string room = client.post("/functions/onlineRoom_create",
                                         {{"token", tokens[0]}, {"name", "bench"}, {"private_", 0},
                                          {"matchInitData", {{"maxPlayers", 2}}}})["roomID"];
    client.post("/functions/onlineRoom_viewer", {{"token", tokens[1]}, {"roomID", room}});
    client.post("/functions/onlineRoom_startRequest",
                {{"token", tokens[0]}, {"roomID", room}, {"playerList", {uids[0], uids[1]}}});
    client.post("/functions/onlineRoom_confirmation",
                {{"token", tokens[1]}, {"roomID", room}, {"confirmation", 1}});
    client.post("/functions/onlineRoom_start",
                {{"token", tokens[0]},
                 {"roomID", room},
                 {"initData", {{"order", {uids[0], uids[1]}}, {"playerTurn", uids[0]}}}});
    games.push_back({room, tokens[0], {tokens[0], tokens[1]}});
  }
  return games;
}

// Latencies gathered by the stream readers while measuring.
struct Recorder {
  bool measuring = false;
  std::vector<double> latenciesMs;
  std::int64_t events = 0;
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

// Kept-alive connections that PUT the data of a random game, at a fixed pace.
class Writer : public std::enable_shared_from_this<Writer> {
 public:
  Writer(asio::io_context& io, unsigned short port) : stream_(io), port_(port) {}
  void connect() {
    stream_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
  }
  bool idle() const { return !busy_; }
  void write(const Game& game, std::int64_t sequence) {
    busy_ = true;
    req_ = {http::verb::put,
            "/db/games/" + game.room + "/data/move.json?auth=" + game.writerToken + "&print=silent",
            11};
    req_.set(http::field::host, "127.0.0.1");
    req_.body() = Json{{"seq", sequence}, {"sent", nowNs()}}.dump();
    req_.prepare_payload();
    http::async_write(stream_, req_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      self->res_ = {};
      http::async_read(self->stream_, self->buffer_, self->res_,
                       [self](beast::error_code e, std::size_t) {
                         if (!e) self->busy_ = false;
                       });
    });
  }

 private:
  beast::tcp_stream stream_;
  unsigned short port_;
  bool busy_ = false;
  beast::flat_buffer buffer_;
  http::request<http::string_body> req_;
  http::response<http::string_body> res_;
};

void BM_StreamingListeners(benchmark::State& state) {
  const int listeners = static_cast<int>(state.range(0));
  const int writesPerSecond = static_cast<int>(state.range(1));
  raiseDescriptorLimit();
  for (auto _ : state) {
    ChildServer server(unlimitedSettings());
    if (server.port() == 0) {
      state.SkipWithError("the server did not start");
      return;
    }
    asio::io_context io;
    SetupClient setup(io, server.port());
    const auto games = makeGames(setup, listeners / (2 * kStreamsPerPlayer));

    Recorder recorder;
    std::vector<std::shared_ptr<EventStream>> readers;
    int player = 0;
    for (const auto& game : games) {
      for (const auto& token : game.playerTokens) {
        const auto source = playerAddress(player++);
        for (int s = 0; s < kStreamsPerPlayer; ++s) {
          auto reader = std::make_shared<EventStream>(io, recordLatency(recorder));
          reader->start(server.port(), "/db/games/" + game.room + ".json?auth=" + token, source);
          readers.push_back(reader);
        }
      }
    }
    std::vector<std::shared_ptr<Writer>> writers;
    for (int i = 0; i < kWriterConnections; ++i) {
      writers.push_back(std::make_shared<Writer>(io, server.port()));
      writers.back()->connect();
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
    std::int64_t sequence = 0, sent = 0, skipped = 0;
    const auto begin = Clock::now();
    const auto measureFrom = begin + kWarmUp;
    const auto end = measureFrom + kMeasure;
    double cpuAtStart = 0;
    bool started = false;
    while (Clock::now() < end) {
      const auto now = Clock::now();
      if (!started && now >= measureFrom) {
        started = true;
        recorder.measuring = true;
        cpuAtStart = server.cpuSeconds();
        sent = 0;
        skipped = 0;
      }
      const double elapsed = std::chrono::duration<double>(now - begin).count();
      const auto due = static_cast<std::int64_t>(elapsed * writesPerSecond);
      while (sequence < due) {
        auto idle = std::find_if(writers.begin(), writers.end(), [](auto& w) { return w->idle(); });
        ++sequence;
        if (idle == writers.end()) {
          ++skipped;
          continue;
        }
        (*idle)->write(games[random() % games.size()], sequence);
        ++sent;
      }
      io.run_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(kMeasure).count();
    const double cpu = server.cpuSeconds() - cpuAtStart;
    state.SetIterationTime(seconds);
    state.counters["streams_ready"] = static_cast<double>(ready);
    state.counters["writes_per_s"] = static_cast<double>(sent) / seconds;
    state.counters["writes_not_sent"] = static_cast<double>(skipped);
    state.counters["events_per_s"] = static_cast<double>(recorder.events) / seconds;
    state.counters["p50_ms"] = percentile(recorder.latenciesMs, 0.50);
    state.counters["p99_ms"] = percentile(recorder.latenciesMs, 0.99);
    state.counters["server_cpu_pct"] = 100.0 * cpu / seconds;
    state.counters["server_rss_mb"] = server.residentMegabytes();
  }
}

BENCHMARK(BM_StreamingListeners)
    ->ArgNames({"listeners", "writes_per_s"})
    ->Args({1000, 2000})
    ->Args({10000, 2000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench

BENCHMARK_MAIN();
