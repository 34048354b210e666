/*
 * Draws the refresh button with its countdown and lets a press cut the wait short. The base class
 * owns the count and the locking.
 */
#include "game/online/dominoes_online_refresh.h"

#include "engine/core/game.h"
#include "game/online/dominoes_online_search_button_look.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"

namespace qv::game {
namespace {

constexpr double kCountGap = 12;

}  // namespace

void Dominoes_Online_refresh::create() {
  OnlineRooms_search_refresh::create();
  Dominoes_Online_useSmallButton(*this, "Spr_button_refresh");
  lettering_ = game().canvas().findSprite("Spr_lettering_refresh");
}

void Dominoes_Online_refresh::onPress() {
  if (Popup_isOn()) return;
  playClickSound();
  // Leaves one frame on the count instead of searching here, so a press takes the same path as a
  // count that runs out.
  count = 1;
}

void Dominoes_Online_refresh::draw(Canvas& canvas) {
  Dominoes_Online_drawSmallButton(canvas, *this, lettering_, locked);
  if (locked) return;
  // The seconds to the next search, beside the button.
  const Rect box = boundingBox();
  // Rounds up to whole seconds: at 30 frames a second, 31 frames left show 2s and 30 down to 1
  // show 1s.
  canvas.drawText(box.x + box.w + kCountGap, y, std::to_string((count + Game::kFramesPerSecond - 1) / Game::kFramesPerSecond) + "s",
                  normalText(canvas, HAlign::Left));
}

}  // namespace qv::game
