/*
 * Opens a box for a room code and passes what was typed to the list controller. The press creates
 * the box with this button as its callback, and the box's signal comes back later, so the button
 * keeps a reference to read the text from.
 */
#include "game/online/dominoes_online_search.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_search_button_look.h"
#include "game/online/dominoes_online_search_controller.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/ui/popup_text_box_code.h"

namespace qv::game {
void Dominoes_Online_search::create() {
  OnlineRooms_search_filter::create();
  Dominoes_Online_useSmallButton(*this, "Spr_button_search");
  lettering_ = game().canvas().findSprite("Spr_lettering_search");
}

void Dominoes_Online_search::onPress() {
  // Also keeps a second code box from opening over the first.
  if (Popup_isOn()) return;
  playClickSound();
  auto opened = game().create<Popup_textBox_code>(0, 0);
  opened->title = Trans("request_code");
  opened->placeholder = Trans("online_code_hint");
  opened->H = kBoxHeight;
  opened->callback = {ref(), kCodeEntered};
  box = opened;
}

void Dominoes_Online_search::signal(int number) {
  if (number != kCodeEntered) return;
  const Popup_textBox_code* entered = box.get();
  auto* list = dynamic_cast<Dominoes_Online_search_controller*>(OnlineRooms_searchController(game()));
  // By the time the signal arrives, the box or the list may be gone, or the controller may be of
  // another type; the text is then dropped.
  if (!entered || !list) return;
  // The text goes in before the signal is raised, so that the new search finds it.
  list->CodeOrName = entered->text;
  list->raise(OnlineRooms_search_controller::kSearchAgain);
}

void Dominoes_Online_search::draw(Canvas& canvas) { Dominoes_Online_drawSmallButton(canvas, *this, lettering_, locked); }

}  // namespace qv::game
