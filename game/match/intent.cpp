/*
 * Carries a document text or a rules number across a screen change in an invisible, persistent
 * entity, which destroys itself when its one-frame timer fires.
 */
#include "game/match/intent.h"

#include "engine/core/game.h"

namespace qv::game {

void intent::create() {
  persistent = true;
  visible = false;
  setTimer(kGoneTimer, 1);
}

void intent::timer(int slot) {
  if (slot == kGoneTimer) destroy();
}

qv::Ref<intent> intent_withDocument(std::string documentText) {
  auto made = Game::current().create<intent>(0, 0);
  made->json = std::move(documentText);
  return made;
}

qv::Ref<intent> intent_withRules(int rules) {
  auto made = Game::current().create<intent>(0, 0);
  made->rules_indx = rules;
  return made;
}

}  // namespace qv::game
