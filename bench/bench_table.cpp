// CPU time of one headless frame of the match screen: the whole set laid out as a bent chain, four
// seats, and signs in flight (plus-one and minus-one signs, a pass sign, a fives sign, the
// your-turn sign), on the null canvas (logic and bookkeeping only) and on the software renderer
// (real pixels, as for screenshots). The online table adds the presence bars of four seats and the
// turn clock, with the game controller following its node.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/online/dominoes_online_game_controller.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/room_screens.h"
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


// A port on 127.0.0.1 that takes connections and never answers, so the online table's calls
// (presence writes, the listener) stay out and the frame measured is the table's own.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(fd_, 64) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
      return;
    port_ = ntohs(at.sin_port);
  }
  ~SilentPort() {
    if (fd_ >= 0) close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool ok() const { return port_ != 0; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The node of a four-player online game on the full board, the last seat falling silent.
nlohmann::json onlineNode(double now) {
  nlohmann::json data = nlohmann::json::parse(fullBoardDocument());
  const char* ids[] = {"me", "p2", "p3", "p4"};
  nlohmann::json order = nlohmann::json::array();
  for (const char* id : ids) order.push_back(id);
  data["order"] = order;
  nlohmann::json seats = nlohmann::json::object();
  for (const auto& [old, seat] : data["data"].items()) {
    if (old == "match" || old == "lastMove") continue;
    seats[ids[seats.size() % 4]] = seat;
  }
  seats["match"] = data["data"]["match"];
  data["data"] = seats;
  data["playerTurn"] = "me";
  data["timestamp"] = now;
  return {{"data", data}, {"players", {{"me", now}, {"p2", now}, {"p3", now - 4000}, {"p4", now - 12000}}}};
}

void deliverNode(Game& game, RequestId id, double now) {
  AsyncEvent event;
  event.kind = AsyncKind::Database;
  event.id = id;
  event.type = "value";
  event.value = onlineNode(now);
  game.postAsync(event);
}

void BM_OnlineTableFrameNullCanvas(benchmark::State& state) {
  SilentPort silent;
  if (!silent.ok()) {
    state.SkipWithError("no local port for the silent services");
    return;
  }
  GameOptions options;
  options.headless = true;
  options.pixels = false;
  options.withHttp = true;
  options.withAudio = false;
  options.seed = 1;
  options.dataDir = std::filesystem::temp_directory_path() / "quorvel-bench-online-table";
  options.settings = {{"server", silent.url()}, {"auth_api_key", "bench"}, {"file_key", "bench"}};
  Game game(options);
  Game::Scope scope(game);
  Art_registerAll(game);
  addOnlineGameScreen(game);
  OnlineRooms_goToRoom(game, room_screens::kOnlineGame, "BENCH", silent.url() + "/db/games");
  game.step();
  auto controller = game.world().find<Dominoes_Online_Game_controller>();
  if (!controller) {
    state.SkipWithError("the online table did not open");
    return;
  }
  controller->myUid = "me";
  // The turn clock keeps showing: no turn runs out while the frames are measured.
  controller->limit_ms_moveTime = 1e12;
  double now = 1000;
  deliverNode(game, controller->request_match_once, now);
  game.step();
  game.world().destroyAll<Popup>();
  game.stepFrames(90);
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 300 == 0) {
      // Fresh presence times, so the seats' bars keep showing.
      state.PauseTiming();
      now += 10000;
      deliverNode(game, controller->request_match, now);
      state.ResumeTiming();
    }
    game.step();
  }
  state.counters["entities"] = game.world().aliveCount();
  state.counters["online_seats"] = game.world().count<Dominoes_player_online>();
  state.SetLabel("4 online seats with presence bars, turn clock, 28-tile chain");
}

void BM_TableFrameNullCanvas(benchmark::State& state) { runFrames(state, false); }
void BM_TableFrameSoftwarePixels(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_TableFrameNullCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableFrameSoftwarePixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlineTableFrameNullCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
