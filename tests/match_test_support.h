#pragma once
// A headless client for end-to-end tests of the game against the CPU: the art kit (so every tile,
// bone and button has its size), the translator and the client's screens, driven frame by frame
// through the input a player uses.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/vscpu/intent.h"
#include "game/match/match_autoplay.h"
#include "game/rules/board_json.h"
#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_system.h"
#include "game/testing/test_game.h"
#include "game/vscpu/vscpu_progress.h"
#include "game/vscpu/vscpu_start.h"

namespace qv::game::testing {

inline rules::Tile tileOf(std::string_view text) {
  const auto t = rules::Tile::fromText(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(rules::Tile{});
}

inline rules::TileList handOf(std::initializer_list<std::string_view> texts) {
  rules::TileList list;
  for (auto t : texts) list.push_back(tileOf(t));
  return list;
}

// A match against the CPU: the local seat first, then "CPU_1" ...; `turn` holds the turn.
inline rules::MatchState cpuMatch(rules::Rules rules, std::string_view record, std::vector<rules::TileList> hands,
                                  int turn = 0) {
  rules::MatchState state;
  rules::MatchState_setRules(state, rules);
  auto board = rules::Board_fromText(record);
  EXPECT_TRUE(board.ok()) << record << ": " << board.error();
  if (board.ok()) state.match = board.value();
  state.seatCount = static_cast<int>(hands.size());
  for (std::size_t i = 0; i < hands.size(); ++i)
    state.seats[i] = rules::Seat{i == 0 ? std::string(kVsCpuLocalId) : "CPU_" + std::to_string(i), hands[i], 0};
  state.playerTurn = turn;
  return state;
}

// The seat ids of a match against `players - 1` CPU seats.
inline std::vector<std::string> cpuMatchIds(int players) {
  std::vector<std::string> ids{kVsCpuLocalId};
  for (int i = 1; i < players; ++i) ids.push_back("CPU_" + std::to_string(i));
  return ids;
}

class ClientGame {
 public:
  ClientGame() { setUp(); }
  // On the data folder of an earlier game (the program started again).
  explicit ClientGame(const std::string& dataDir) : test_(dataDir) { setUp(); }

  Game& game() { return test_.game(); }
  DataFolder& files() { return game().files(); }
  void frames(int n) { test_.frames(n); }
  template <class Pred>
  bool stepUntil(Pred done, int limit = 600) {
    return test_.stepUntil(std::move(done), limit);
  }
  const std::string& screen() { return game().screen().name; }

  void autoplay() { game().create<Match_autoplay>(0, 0); }
  void open(const std::string& screenName) {
    game().gotoScreen(screenName);
    game().step();
  }
  // The match screen on a document, as the stage list or the saved match opens it.
  Dominoes_controller& openMatch(const rules::MatchState& state, int level = 1) {
    vsCPU_globals().level = level;
    vsCPU_globals().vsCPU_rules = rules::Rules_number(state.rules);
    intent_withDocument(rules::Json_text(rules::Dominoe_getGame(state)));
    open(screens::kVsCpuGame);
    auto c = Dominoes_controller_get();
    EXPECT_TRUE(c.exists());
    return *c;
  }
  Dominoes_controller* controller() { return Dominoes_controller_get().get(); }

  template <class T>
  T* find() {
    return game().world().find<T>().get();
  }
  template <class T>
  bool exists() {
    return game().world().exists<T>();
  }

  bool anyLit() {
    bool lit = false;
    game().world().each<Dominoe_hand>([&](Dominoe_hand& h) { lit = lit || h.playable(); });
    return lit;
  }
  Dominoe_hand* handTile(std::string_view text) {
    Dominoe_hand* found = nullptr;
    game().world().each<Dominoe_hand>([&](Dominoe_hand& h) {
      if (h.dominoe.text() == text) found = &h;
    });
    return found;
  }
  Dominoe_game* boardTile(std::string_view text) {
    Dominoe_game* found = nullptr;
    game().world().each<Dominoe_game>([&](Dominoe_game& t) {
      if (t.dominoe.text() == text) found = &t;
    });
    return found;
  }

  // Picks the hand tile up and lets go with the held tile over the room point (it is drawn 100
  // room pixels above the finger), then plays out the frames.
  void dragTileOnto(std::string_view text, double roomX, double roomY) {
    Dominoe_hand* h = handTile(text);
    ASSERT_NE(h, nullptr) << text;
    const InputScript::Point from{h->x, h->y};
    const InputScript::Point to{X_toGUI(roomX), Y_toGUI(roomY + Dominoe_hand::kHeldAbove)};
    std::vector<InputScript::Point> path;
    for (int i = 0; i <= 4; ++i) path.push_back({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    game().script().drag(path);
    playScript();
  }
  void tapGui(double x, double y) {
    game().script().tap(x, y);
    playScript();
  }
  // A tap on a room point, as the finger sees it on the GUI layer.
  void tapRoom(double x, double y) { tapGui(X_toGUI(x), Y_toGUI(y)); }
  void playScript() {
    stepUntil([&] { return game().script().idle(); });
    game().step();
  }

  // The shown pop-up of a kind once it has come to the centre.
  template <class T>
  bool untilCentred(int limit = 600) {
    return stepUntil(
        [&] {
          T* p = find<T>();
          return p && !p->paused && std::abs(p->x - p->goX) < 2;
        },
        limit);
  }

 private:
  void setUp() {
    Art_registerAll(game());
    Translator_init();
    // A player who has been through the first run, where the menu's language offer was answered.
    if (!saveProtected(game().files(), kLanguageAskedFile, KeyValueMap{}, game().setting("file_key")))
      ADD_FAILURE() << "the language offer's marker could not be written";
    addClientScreens(game());
  }

  TestGame test_;
};

// Block, two seats: the local "66" is let go beside "56" and closes both ends, 12 pips left in the
// local hand against the CPU's 27. Returns once the double has been dropped.
inline void playTheBlockingDouble(ClientGame& client) {
  client.openMatch(cpuMatch(rules::Rules::Block, R"({"0":"56","L":"5","R":"6"})",
                            {handOf({"66", "00", "01", "02", "03", "04", "11"}),
                             handOf({"12", "13", "14", "22", "23", "24"})}));
  ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
  const Dominoe_game* origin = client.boardTile("56");
  ASSERT_NE(origin, nullptr);
  client.dragTileOnto("66", origin->x - 150, origin->y - 120);
}

// All Fives, two seats: the local seat, at `points`, plays its last tile "01" on the "06" end; the
// 24 pips left with the CPU round to 25. Returns once the tile has been dropped.
inline void playTheLastFivesTile(ClientGame& client, int points) {
  rules::MatchState state = cpuMatch(rules::Rules::AllFives, R"({"0":"12","L":"1350","R":"234560"})",
                                     {handOf({"01"}), handOf({"14", "15", "16", "24"})});
  state.seats[0].points = points;
  client.openMatch(state);
  ASSERT_TRUE(client.stepUntil([&] { return client.anyLit(); }));
  const Dominoe_game* end = client.boardTile("06");
  ASSERT_NE(end, nullptr);
  client.dragTileOnto("01", end->x, end->y);
}

}  // namespace qv::game::testing
