/*
 * Runs a seat that plays by itself. On the play signal it works out a whole turn from the
 * controller's state and random source, applies that turn's draws and then gives its move to the
 * controller. Nickname and picture both follow from the uid.
 */
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/rules/cpu.h"

namespace qv::game {

const char* Dominoes_cpuNicknameKey(std::string_view uid) {
  if (uid == "CPU_2") return "CPU_pink";
  if (uid == "CPU_3") return "CPU_yellow";
  return "CPU_green";
}

const char* Dominoes_cpuPicture(std::string_view uid) {
  if (uid == "CPU_2") return "Spr_cpu_2";
  if (uid == "CPU_3") return "Spr_cpu_3";
  return "Spr_cpu_1";
}

void Dominoes_player_cpu::signal(int number) {
  switch (number) {
    case kPlayBest: playTurn(); break;
    case kPass:
      if (Dominoes_controller* c = controller()) c->Dominoes_pass(uid);
      break;
    default: Dominoes_player::signal(number); break;
  }
}

void Dominoes_player_cpu::playTurn() {
  Dominoes_controller* c = controller();
  if (!c) return;
  const rules::CpuTurn turn = rules::Dominoes_player_cpu_turn(c->state, c->random());
  // The draws must reach the state before the move, which may play a tile they bring in.
  rules::Dominoes_player_cpu_draw(c->state, turn);
  c->Dominoes_Move(turn.move);
}

void Dominoes_player_cpu::loadProfile() {
  nickname = Trans(Dominoes_cpuNicknameKey(uid));
  sprite = game().canvas().findSprite(Dominoes_cpuPicture(uid));
  sprite_ok = sprite != kNoSprite;
}

}  // namespace qv::game
