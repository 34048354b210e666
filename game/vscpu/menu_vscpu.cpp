/*
 * Pulses the menu button for play against the CPU and routes its press: a save file on disk brings
 * up the resume popup, and without one the rule choice opens.
 */
#include "game/vscpu/menu_vscpu.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/ui/screen_names.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup.h"
#include "game/vscpu/popup_last_match.h"
#include "game/vscpu/stage_save.h"

namespace qv::game {

void Menu_vsCPU::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite("Spr_button_vsCPU");
  lettering_ = canvas.findSprite("Spr_lettering_vsCPU");
}

void Menu_vsCPU::step() {
  xscale = yscale = Tweetline_nullnulljumpjump(tween, kPulseSpeed, "", 1, 1.1);
  const Input::Pointer& p = game().input().pointer();
  if (!p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return;
  Sound_Adapter_play(kSoundClick, kClickPriority, false);
  // Only asks whether the file exists. Its content is checked in Dominoes_stage_load(), after the
  // player has agreed to resume.
  if (Dominoes_stage_exists()) {
    game().create<Popup_lastMatch>(0, 0);
  } else {
    game().gotoScreen(screens::kChooseRules);
  }
}

void Menu_vsCPU::draw(Canvas& canvas) {
  Entity::draw(canvas);
  canvas.drawSprite(lettering_, Translator_index(), x, y, xscale, yscale, 0, colours::white, alpha);
}

}  // namespace qv::game
