// quorvel-server's score service on a board of 100,000 players whose points came in over a
// year: the time of getTopScore for each period, worldwide and by country, and of addScore,
// whose reply waits for its durable write. Calls go one after another on one connection, so
// each figure is the time of one request. The board is seeded into the server's data folder
// before it starts (see score_seed.h); the callers are players signed in through HTTP.
#include "bench/child_server.h"
#include "bench/http_callers.h"
#include "bench/latencies.h"
#include "bench/score_calls.h"
#include "bench/score_seed.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

using Json = nlohmann::json;

constexpr int kBoardPlayers = 100'000;
constexpr int kCallers = 48;
constexpr int kWarmUpCalls = 20;
constexpr int kTimedCalls = 500;
constexpr const char* kScoreApi = "/scoreapi2/service/scoreapi/";

struct Caller {
  std::string idToken;
  std::int64_t userId = 0;
  std::string country;
};

// One seeded server and its signed-in callers, shared by every score case.
class ScoreBoardServer {
 public:
  static ScoreBoardServer& get() {
    static ScoreBoardServer instance;
    return instance;
  }
  bool ready() const { return ready_; }
  const std::string& problem() const { return problem_; }
  std::int64_t seededAdditions() const { return seeded_; }
  double startSeconds() const { return server_.startSeconds(); }
  double residentMegabytes() const { return server_.residentMegabytes(); }
  double cpuSeconds() const { return server_.cpuSeconds(); }
  const std::vector<Caller>& callers() const { return callers_; }

  Json call(const std::string& name, const Caller& as, Json body) {
    return client_->post(kScoreApi + name,
                         signScoreCall(std::move(body), wallClockMs(), ++serial_,
                                       kBenchScoreSecret),
                         as.idToken);
  }

 private:
  ScoreBoardServer()
      : server_(unlimitedSettings(), [this](const std::filesystem::path& dir) {
          ScoreSeed seed;
          seed.players = kBoardPlayers;
          seed.nowMs = wallClockMs();
          seed.appId = kBenchAppId;
          seeded_ = seedScoreBoard(dir, seed);
        }) {
    if (server_.port() == 0 || seeded_ == 0) {
      problem_ = "the seeded server did not start";
      return;
    }
    client_ = std::make_unique<SetupClient>(io_, server_.port());
    signInCallers();
    ready_ = callers_.size() == kCallers && boardIsSeeded();
  }

  // Callers from every country, with points that put them all over the board.
  void signInCallers() {
    std::mt19937 random(5);
    for (int i = 0; i < kCallers; ++i) {
      const Json account =
          client_->post("/auth/v1/accounts:signUp?key=bench", {{"returnSecureToken", true}});
      Caller c{account.value("idToken", ""), 0,
               benchCountries()[static_cast<std::size_t>(i) % benchCountries().size()]};
      const std::string uid = account.value("localId", "");
      const Json login = call("userLogin", c,
                              {{"appId", kBenchAppId}, {"deviceId", uid}, {"googleId", uid},
                               {"userName", "bench " + std::to_string(i)},
                               {"userCity", c.country}, {"userPhotoUrl", ""}});
      c.userId = login.value("userId", std::int64_t{0});
      if (c.userId == 0) {
        problem_ = "a caller could not log in: " + login.dump();
        return;
      }
      call("addScore", c, {{"appId", kBenchAppId}, {"userId", c.userId},
                           {"points", static_cast<int>(random() % 12'000) + 1}});
      callers_.push_back(c);
    }
  }

  // The all-time ranking shows seeded players among the leaders.
  bool boardIsSeeded() {
    const Caller& c = callers_.front();
    const Json reply = call("getTopScore", c,
                            {{"appId", kBenchAppId}, {"userId", c.userId}, {"type", "TOTAL"}});
    const Json& rows = reply.contains("ratingDatas") ? reply["ratingDatas"] : Json();
    if (rows.is_array() && rows.size() >= 10) {
      for (const Json& row : rows) {
        if (row.value("googleId", "").rfind("seed-", 0) == 0) return true;
      }
    }
    problem_ = "the server does not hold the seeded board: " + reply.dump().substr(0, 300);
    return false;
  }

  std::int64_t seeded_ = 0;
  ChildServer server_;
  boost::asio::io_context io_;
  std::unique_ptr<SetupClient> client_;
  std::vector<Caller> callers_;
  std::int64_t serial_ = 0;
  bool ready_ = false;
  std::string problem_;
};

// Times kTimedCalls calls (after a warm-up) that `body` makes for caller i; counts the replies
// whose status code is not 1.
template <typename MakeBody>
void timeCalls(benchmark::State& state, const std::string& name, MakeBody body) {
  ScoreBoardServer& board = ScoreBoardServer::get();
  if (!board.ready()) return state.SkipWithError(board.problem().c_str());
  const auto& callers = board.callers();
  for (auto _ : state) {
    std::vector<double> ms;
    std::int64_t refused = 0, rows = 0;
    std::string firstRefusal;
    double cpuAtStart = 0;
    for (int i = -kWarmUpCalls; i < kTimedCalls; ++i) {
      const Caller& c = callers[static_cast<std::size_t>(i + kWarmUpCalls) % callers.size()];
      const std::int64_t from = nowNs();
      const Json reply = board.call(name, c, body(c));
      const double took = static_cast<double>(nowNs() - from) / 1e6;
      if (i < 0) continue;
      if (i == 0) cpuAtStart = board.cpuSeconds();
      ms.push_back(took);
      if (!reply.is_object() || !reply.contains("status") || reply["status"].value("code", 0) != 1) {
        if (refused++ == 0) firstRefusal = reply.dump().substr(0, 120);
      }
      if (reply.contains("ratingDatas")) rows += static_cast<std::int64_t>(reply["ratingDatas"].size());
    }
    double total = 0;
    for (double m : ms) total += m;
    state.SetIterationTime(total / 1000.0);
    if (refused > 0) state.SetLabel("first refusal: " + firstRefusal);
    state.counters["calls"] = static_cast<double>(ms.size());
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["rows_per_reply"] = static_cast<double>(rows) / static_cast<double>(ms.size());
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    // The server's own work per call, apart from waiting for the disk or for a core.
    state.counters["server_cpu_ms_per_call"] =
        1000.0 * (board.cpuSeconds() - cpuAtStart) / static_cast<double>(ms.size());
    state.counters["server_start_s"] = board.startSeconds();
    state.counters["server_rss_mb"] = board.residentMegabytes();
    state.counters["seeded_additions"] = static_cast<double>(board.seededAdditions());
  }
}

void BM_ScoreRanking(benchmark::State& state) {
  static const char* const kPeriods[] = {"WEEK", "MONTH", "TOTAL"};
  const std::string period = kPeriods[state.range(0)];
  const bool byCountry = state.range(1) != 0;
  timeCalls(state, "getTopScore", [&](const Caller& c) {
    Json body = {{"appId", kBenchAppId}, {"userId", c.userId}, {"type", period},
                 {"categoryId", 1},      {"subCategoryId", 1}};
    if (byCountry) body["userCity"] = c.country;
    return body;
  });
}

void BM_ScoreAdd(benchmark::State& state) {
  timeCalls(state, "addScore", [](const Caller& c) {
    return Json{{"appId", kBenchAppId}, {"userId", c.userId}, {"points", 25}};
  });
}

BENCHMARK(BM_ScoreRanking)
    ->ArgNames({"period", "by_country"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ScoreAdd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
