// The bounded reader against nlohmann's own parser, on a game node and on a large reply.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/json_reader.h"

namespace {

using nlohmann::json;

// A four-player game node as the database sends it.
std::string gameNode() {
  json players = json::object();
  json data = json::object();
  for (int seat = 0; seat < 4; ++seat) {
    const std::string uid = "uid-" + std::to_string(seat) + "-abcdefghijklmnop";
    players[uid] = {{"time", 1767225600000 + seat}, {"name", "Player " + std::to_string(seat)}};
    // nlohmann makes a braced list an object only when every element is a pair led by a string, so
    // "hand" stays an array of seven tiles while the record around it becomes an object.
    data[uid] = {{"hand", {"00", "01", "02", "03", "04", "05", "06"}}, {"points", 15 * seat}};
  }
  data["match"] = {{"0", "35"}, {"L", "3213"}, {"R", "5566"}, {"U", "5"}, {"D", "5"}, {"S", "55"}};
  data["lastMove"] = {{"player_uid", "uid-1"}, {"dominoe", "56"}, {"draw", 0}, {"points", 10}};
  return json{{"players", players}, {"playerTurn", "uid-2"}, {"data", data}}.dump();
}

// About a megabyte of small records.
std::string largeReply() {
  json list = json::array();
  for (int i = 0; i < 12000; ++i) {
    list.push_back({{"id", i}, {"name", "room " + std::to_string(i)}, {"open", i % 2 == 0}});
  }
  return list.dump();
}

// The text arrives ready made, so building it isn't timed. Both parsers share this loop and differ
// only in the branch taken.
void run(benchmark::State& state, const std::string& text, bool bounded) {
  for (auto _ : state) {
    if (bounded) {
      // Both inputs are well under the 4 MiB limit, so the reader goes through the whole text and
      // its result compares with the full parse.
      benchmark::DoNotOptimize(qv::readJson(text, {.maxBytes = std::size_t{4} << 20}));
    } else {
      // No callback and no exceptions: malformed text would give a discarded value instead of
      // throwing.
      benchmark::DoNotOptimize(json::parse(text, nullptr, false));
    }
  }
  // Total bytes over all iterations, which makes the small and the large input comparable as
  // throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_GameNode_readJson(benchmark::State& state) { run(state, gameNode(), true); }
void BM_GameNode_nlohmannParse(benchmark::State& state) { run(state, gameNode(), false); }
void BM_LargeReply_readJson(benchmark::State& state) { run(state, largeReply(), true); }
void BM_LargeReply_nlohmannParse(benchmark::State& state) { run(state, largeReply(), false); }

BENCHMARK(BM_GameNode_readJson);
BENCHMARK(BM_GameNode_nlohmannParse);
BENCHMARK(BM_LargeReply_readJson);
BENCHMARK(BM_LargeReply_nlohmannParse);

}  // namespace

BENCHMARK_MAIN();
