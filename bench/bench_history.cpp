// CPU time of opening the match history with its full 200 matches (reading and checking the file,
// building the list, one frame of the list screen) and of laying out a step of a replay (the
// table's layout of that step's board fitted into the review, and one frame of the review), on
// the null canvas.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/art/art_kit.h"
#include "game/history/history_file.h"
#include "game/i18n/translator.h"
#include "game/review/hand_review.h"
#include "game/screens/client_screens.h"
#include "game/sim/match_recorder.h"
#include "game/ui/screen_names.h"

namespace {

using namespace qv;
using namespace qv::game;

// Long matches make the largest file: All Fives, four seats, every round of every match.
history::MatchHistory fullHistory() {
  sim::MatchRecorder recorder(1'700'000'000'000LL);
  sim::SelfPlayOptions options;
  options.rules = rules::Rules::AllFives;
  options.players = 4;
  options.matches = static_cast<long long>(history::kHistoryKept);
  options.seed = 7;
  options.checkDocuments = true;
  sim::SelfPlay_run(options, &recorder);
  history::MatchHistory list;
  for (const auto& match : recorder.matches()) history::MatchHistory_add(list, match);
  return list;
}

GameOptions nullCanvas(const char* folder) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GameOptions options;
  options.headless = true;
  options.pixels = false;
  options.withHttp = false;
  options.withAudio = false;
  options.seed = 1;
  options.dataDir = std::filesystem::temp_directory_path() / folder;
  return options;
}

void BM_HistoryOpen200(benchmark::State& state) {
  Game game(nullCanvas("quorvel-bench-history"));
  Game::Scope scope(game);
  Art_registerAll(game);
  Translator_init();
  const history::MatchHistory list = fullHistory();
  history::History_save(game.files(), list);
  addHistoryScreen(game);
  for (auto _ : state) {
    game.gotoScreen(screens::kHistory);
    game.step();
  }
  const auto path = game.files().pathOf(history::kHistoryFile);
  state.counters["matches"] = static_cast<double>(list.matches.size());
  state.counters["file_MB"] = path ? static_cast<double>(std::filesystem::file_size(*path)) / 1e6 : 0;
  state.SetLabel("200 All Fives matches of four seats");
}

// The file alone: read, its list checked, the hands lines found.
void BM_HistoryIndexRead200(benchmark::State& state) {
  Game game(nullCanvas("quorvel-bench-history"));
  Game::Scope scope(game);
  history::History_save(game.files(), fullHistory());
  for (auto _ : state) benchmark::DoNotOptimize(history::History_loadIndex(game.files()));
}

void BM_ReplayStepLayout(benchmark::State& state) {
  Game game(nullCanvas("quorvel-bench-replay"));
  Game::Scope scope(game);
  Art_registerAll(game);
  Translator_init();
  const history::MatchHistory list = fullHistory();
  // The match with the most documents in one hand: the longest chains.
  const history::MatchRecord* longest = &list.matches.front();
  std::size_t most = 0;
  for (const auto& match : list.matches)
    for (const auto& hand : match.hands)
      if (hand.documents.size() > most) {
        most = hand.documents.size();
        longest = &match;
      }
  auto review = Hand_review::openMatch(game, *longest);
  if (!review) {
    state.SkipWithError("no match to review");
    return;
  }
  int hand = 0;
  int step = 0;
  for (auto _ : state) {
    // Far jumps, as a slider drag makes them, over every step of every hand.
    step = (step + 17) % review->stepCount();
    review->seek(step);
    game.step();
    if (step == 0) review->showHand(hand = (hand + 1) % review->handCount());
  }
  state.counters["hands"] = review->handCount();
  state.SetLabel("every step of the longest All Fives match, four seats");
}

BENCHMARK(BM_HistoryOpen200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryIndexRead200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayStepLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
