#include "game/match/match_autoplay.h"

#include <cmath>
#include <vector>

#include "engine/core/game.h"
#include "game/match/dominoes_controller.h"
#include "game/profile/init_ok.h"
#include "game/rules/cpu.h"
#include "game/rules/open_ends.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoe_hand.h"
#include "game/table/dominoe_start_pod.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_ask.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_scroll.h"

namespace qv::game {
namespace {

// Where the OK button of a pop-up is; none for a pop-up that has none.
std::optional<InputScript::Point> okButtonOf(const Popup_system& popup) {
  if (dynamic_cast<const Popup_ask*>(&popup)) return InputScript::Point{popup.x + 90, popup.button_y};
  if (dynamic_cast<const Popup_ok*>(&popup)) return InputScript::Point{popup.x, popup.button_y};
  // The scroll pop-ups (the daily reward) keep their OK button on the button line too.
  if (dynamic_cast<const popup_scroll*>(&popup)) return InputScript::Point{popup.x, popup.button_y};
  return std::nullopt;
}

bool centred(const Popup_system& popup) {
  return !popup.paused && !popup.exit_ && std::hypot(popup.goX - popup.x, popup.goY - popup.y) < Match_autoplay::kCentredWithin;
}

// The open end a move on `key` takes: the outer tile of the line, or the centre while the line is empty.
rules::OpenEnd endOfLine(const rules::Board& board, rules::LineKey key) {
  const bool onLine = board.has(key) && board.line(key).holdsTile();
  return onLine ? rules::OpenEnd::atLine(key) : rules::OpenEnd::atCentre();
}

// The board tile lying at an open end.
const Dominoe_game* tileAtEnd(rules::OpenEnd end) {
  const Dominoe_game* found = nullptr;
  Game::current().world().each<Dominoe_game>([&](const Dominoe_game& t) {
    if (found || !t.endpoint) return;
    if (end.centre ? !t.line_key.has_value() : t.line_key == end.line) found = &t;
  });
  return found;
}

std::vector<InputScript::Point> straightPath(InputScript::Point from, InputScript::Point to, int frames) {
  std::vector<InputScript::Point> path;
  for (int i = 0; i <= frames; ++i) {
    const double f = static_cast<double>(i) / frames;
    path.push_back({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  return path;
}

}  // namespace

void Match_autoplay::create() {
  persistent = true;
  visible = false;
}

void Match_autoplay::endStep() {
  if (!game().script().idle()) return;
  if (rest_ > 0) {
    --rest_;
    return;
  }
  if (confirmPopup() || drawFromBoneyard() || pressFirstRunOk()) {
    rest_ = kSettleFrames;
    return;
  }
  if (auto controller = Dominoes_controller_get(); controller && playLocalTurn(*controller)) rest_ = kSettleFrames;
}

bool Match_autoplay::confirmPopup() {
  Popup_system* shown = nullptr;
  game().world().each<Popup_system>([&](Popup_system& p) {
    if (!shown && centred(p) && okButtonOf(p)) shown = &p;
  });
  if (!shown) {
    watched_ = {};
    centredFrames_ = 0;
    return false;
  }
  if (watched_.get() != shown) {
    watched_ = shown->refAs<Popup_system>();
    centredFrames_ = 0;
  }
  if (++centredFrames_ < kConfirmAfter) return false;
  const InputScript::Point ok = *okButtonOf(*shown);
  game().script().tap(ok.x, ok.y);
  centredFrames_ = 0;
  return true;
}

bool Match_autoplay::pressFirstRunOk() {
  auto ok = game().world().find<init_OK>();
  if (!ok || ok->waiting() || Popup_isOn()) return false;
  game().script().tap(X_toGUI(ok->x), Y_toGUI(ok->y));
  return true;
}

bool Match_autoplay::drawFromBoneyard() {
  auto panel = game().world().find<Dominoe_Boneyard>();
  if (!panel || !centred(*panel)) return false;
  for (const auto& bone : panel->bones) {
    if (bone && bone->canSelect && !bone->going_out) {
      game().script().tap(bone->x, bone->y);
      return true;
    }
  }
  return false;
}

bool Match_autoplay::playLocalTurn(Dominoes_controller& controller) {
  if (!controller.itsMyTurn() || Popup_isOn()) return false;
  std::vector<const Dominoe_hand*> lit;
  game().world().each<Dominoe_hand>([&](const Dominoe_hand& t) {
    if (t.playable() && !t.pressed) lit.push_back(&t);
  });
  if (lit.empty()) return false;
  const rules::CpuTurn choice = rules::Dominoes_player_cpu_turn(controller.state, controller.random());
  const rules::Board& board = controller.state.match;
  // The CPU's choice when it is lit, else the first lit tile at the first end that takes it.
  const Dominoe_hand* held = lit.front();
  std::optional<rules::OpenEnd> target;
  for (const Dominoe_hand* t : lit) {
    if (choice.move.tile && t->dominoe == *choice.move.tile) {
      held = t;
      target = endOfLine(board, choice.move.key);
    }
  }
  if (!target) {
    for (rules::OpenEnd e : rules::Dominoes_getEndpointMatchs(board, controller.spinner4(), held->dominoe)) {
      target = e;
      break;
    }
  }
  InputScript::Point drop{game().canvas().guiWidth() / 2, game().canvas().guiHeight() / 2};
  if (!game().world().exists<Dominoe_startPod>()) {
    const Dominoe_game* end = target ? tileAtEnd(*target) : nullptr;
    if (!end) return false;
    // The dragged tile is drawn 100 room pixels above the finger: the finger goes below the end.
    drop = {X_toGUI(end->x), Y_toGUI(end->y + Dominoe_hand::kHeldAbove)};
  }
  game().script().drag(straightPath({held->x, held->y}, drop, kDragFrames));
  return true;
}

}  // namespace qv::game
