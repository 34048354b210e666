#pragma once
// A headless match screen for the table's tests: the art kit's pictures (so tiles, bones and badges
// have their sizes), the felt and a match controller started on a document, driven through the
// input a player uses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/match/dominoes_controller.h"
#include "game/vscpu/intent.h"
#include "game/rules/board_json.h"
#include "game/rules/document.h"
#include "game/rules/json_text.h"
#include "game/rules/test_support.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/table/dominoes_camera.h"
#include "game/testing/table_test_input.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/ui/gui_coordinates.h"
#include "game/testing/test_game.h"

namespace qv::game::testing {

inline constexpr const char* kLocalId = "me";

using rules::test::tile;
using rules::test::tiles;

// A match with the local player first and CPU seats after it; the local player holds the turn.
inline rules::MatchState tableMatch(rules::Rules rules, std::string_view record, std::vector<rules::TileList> hands) {
  rules::MatchState state;
  rules::MatchState_setRules(state, rules);
  auto board = rules::Board_fromText(record);
  EXPECT_TRUE(board.ok()) << record << ": " << board.error();
  if (board.ok()) state.match = board.value();
  state.seatCount = static_cast<int>(hands.size());
  for (std::size_t i = 0; i < hands.size(); ++i) {
    state.seats[i] = rules::Seat{i == 0 ? std::string(kLocalId) : "CPU_" + std::to_string(i), hands[i], 0};
  }
  state.playerTurn = 0;
  return state;
}

// Goes to the match screen from within a frame, as the stage list does, so that the hand-over entity
// is still there when the screen starts.
class TableOpener : public Entity {
 public:
  std::string document;
  void step() override {
    intent_withDocument(document);
    game().gotoScreen(screens::kVsCpuGame);
    destroy();
  }
};

class TableGame {
 public:
  explicit TableGame(bool pixels = false) : test_(pixels) {
    Art_registerAll(game());
    addVsCpuGameScreen(game());
  }

  Game& game() { return test_.game(); }
  void frames(int n) { test_.frames(n); }
  template <class Pred>
  bool stepUntil(Pred done, int limit = 300) {
    return test_.stepUntil(std::move(done), limit);
  }

  // Opens the table screen on the document of the state.
  Dominoes_controller& open(const rules::MatchState& state) { return openDocument(rules::Json_text(rules::Dominoe_getGame(state))); }
  Dominoes_controller& openDocument(std::string document) {
    game().create<TableOpener>(0, 0)->document = std::move(document);
    game().step();
    Ref<Dominoes_controller> c = Dominoes_controller_get();
    EXPECT_TRUE(c.exists());
    return *c;
  }
  Dominoes_controller& controller() { return *Dominoes_controller_get(); }

  // Steps until the local turn has lit its playable tiles.
  bool untilLocalTurn() {
    return stepUntil([&] {
      bool lit = false;
      game().world().each<Dominoe_hand>([&](Dominoe_hand& h) { lit = lit || h.playable(); });
      return lit;
    });
  }

  // Steps until the view holds still (the camera has framed the chain).
  void settle() {
    Rect before = game().canvas().view();
    for (int i = 0; i < 400; ++i) {
      game().step();
      const Rect now = game().canvas().view();
      if (std::abs(now.x - before.x) < 0.01 && std::abs(now.y - before.y) < 0.01 && std::abs(now.w - before.w) < 0.01 &&
          std::abs(now.h - before.h) < 0.01)
        return;
      before = now;
    }
  }

  Dominoe_hand* handTile(std::string_view text) { return handTileOf(game(), text); }
  Dominoe_game* boardTile(std::string_view text) { return boardTileOf(game(), text); }
  InputScript::Point fingerFor(double roomX, double roomY, PointerSource source = PointerSource::Touch) {
    return fingerOver(roomX, roomY, source);
  }

  // Picks the hand tile up, moves the pointer to `to` in a few frames, lets go, and plays the frames.
  void dragTile(std::string_view text, InputScript::Point to, PointerSource source = PointerSource::Touch) {
    Dominoe_hand* h = handTile(text);
    ASSERT_NE(h, nullptr) << text;
    scriptDragHandTile(game(), *h, to, source);
    stepUntil([&] { return game().script().idle(); });
    game().step();
  }

  void tap(double guiX, double guiY) {
    game().script().tap(guiX, guiY);
    stepUntil([&] { return game().script().idle(); });
    game().step();
  }

 private:
  TestGame test_;
};

}  // namespace qv::game::testing
