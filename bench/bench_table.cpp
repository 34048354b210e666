// CPU time of one headless frame of the match screen: the whole set laid out as a bent chain, four
// seats, and signs in flight (plus-one and minus-one signs, a pass sign, a fives sign, the
// your-turn sign), on the null canvas (logic and bookkeeping only) and on the software renderer
// (real pixels, as for screenshots).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/match/dominoes_controller.h"
#include "game/vscpu/intent.h"
#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/sim/full_board.h"
#include "game/table/dominoe_game.h"
#include "game/match/dominoes_last_move.h"
#include "game/match/game_vizual_inout.h"
#include "game/ui/popup.h"

namespace {

using namespace qv;
using namespace qv::game;

// Opens the match screen from within a frame, as the stage list does.
class Opener : public Entity {
 public:
  std::string document;
  void step() override {
    intent_withDocument(document);
    game().gotoScreen(screens::kVsCpuGame);
    destroy();
  }
};

std::string fullBoardDocument() {
  rules::MatchState state;
  rules::MatchState_setRules(state, rules::Rules::AllFives);
  state.seatCount = 4;
  const char* ids[] = {"me", "CPU_1", "CPU_2", "CPU_3"};
  for (int i = 0; i < 4; ++i) state.seats[i].uid = ids[i];
  state.playerTurn = 0;
  state.match = sim::SelfPlay_fullBoard();
  return rules::Json_text(rules::Dominoe_getGame(state));
}

// A round of signs at every seat: three tiles drawn and one played, a pass, points scored.
void signsInFlight(Game& game) {
  const Dominoes_controller& controller = *Dominoes_controller_get();
  rules::LastMove move{"CPU_1", rules::Tile::fromText("56"), 3, 15};
  Dominoes_lastMove(controller, move);
  Dominoes_lastMove(controller, rules::LastMove{"CPU_2", std::nullopt, 2, 0});
  move.player_uid = "CPU_3";
  Dominoes_lastMove(controller, move);
  game.create<Game_yourTurn>(0, 0);
}

void runFrames(benchmark::State& state, bool pixels) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GameOptions options;
  options.headless = true;
  options.pixels = pixels;
  options.withHttp = false;
  options.withAudio = false;
  options.seed = 1;
  options.dataDir = std::filesystem::temp_directory_path() / "quorvel-bench-table";
  Game game(options);
  Game::Scope scope(game);
  Art_registerAll(game);
  addVsCpuGameScreen(game);
  game.create<Opener>(0, 0)->document = fullBoardDocument();
  game.step();
  // The hand is over on a full board; the frame measured is the table's, so the round's pop-up goes.
  game.world().destroyAll<Popup>();
  game.stepFrames(90);  // the camera frames the chain, the start sign leaves
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 30 == 0) {
      state.PauseTiming();
      signsInFlight(game);
      state.ResumeTiming();
    }
    game.step();
  }
  state.counters["entities"] = game.world().aliveCount();
  state.counters["board_tiles"] = game.world().count<Dominoe_game>();
  state.SetLabel("28-tile bent chain, 4 seats, signs in flight");
}

void BM_TableFrameNullCanvas(benchmark::State& state) { runFrames(state, false); }
void BM_TableFrameSoftwarePixels(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_TableFrameNullCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableFrameSoftwarePixels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
