/*
 * Shows one found room as an entry of a scrolling list and opens its lobby on a tap. show copies
 * the listing into plain fields, and drawing and tapping read only those, so a change in the room
 * appears after the next show. Everything is drawn relative to Xdraw and Ydraw, the entry's place
 * in the scroll window.
 */
#include "game/online/dominoes_online_match_holder.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/online_rooms_intent.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"
#include "game/ui/scroll.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kTextLeft = 50;
constexpr double kNameY = 15;
constexpr double kCodeY = 45;
// The name may not run under the rules picture.
constexpr double kNameWidth = 230;
constexpr double kRulesX = 325;
constexpr double kRulesY = 65;
constexpr double kRulesScale = 0.5;
// The right-hand part of the entry picture, past its divider.
constexpr double kPlayersX = 545;
constexpr double kPlayersLabelY = 30;
constexpr double kPlayersCountY = 80;

}  // namespace

void Dominoes_Online_match_holder::create() {
  sprite = game().canvas().findSprite("Spr_room_entry");
  rules_spr = game().canvas().findSprite("Spr_rules");
  setBox(0, 0, kWidth, kHeight);
}

void Dominoes_Online_match_holder::show(const RoomListing& room) {
  roomID = room.roomID;
  json = room.record.dump();
  name = room.name;
  viewers = room.viewerCount;
  // A room that names no rules is dealt as Draw by its lobby, so it shows as Draw.
  rules = room.rules < 0 ? 0 : room.rules;
  // A missing or zero limit becomes 4, so such a room with 3 viewers reads "3/4".
  maxPlayers = room.maxPlayers > 0 ? room.maxPlayers : kDefaultMaxPlayers;
}

std::string Dominoes_Online_match_holder::fullness() const {
  return std::to_string(viewers) + "/" + std::to_string(maxPlayers);
}

bool Dominoes_Online_match_holder::tappedNow() const {
  const Input::Pointer& p = game().input().pointer();
  // Tested on release, because only then can a tap be told from a drag. An open pop-up blocks the
  // entries beneath it.
  return p.released && !Popup_isOn() && containsPoint(p.roomX, p.roomY) && Scroll_isValidClick(*this);
}

void Dominoes_Online_match_holder::step() {
  Scroll_holder::step();
  // The base step may have ended this entry, so it is checked before a tap can change the screen.
  if (!alive() || !tappedNow()) return;
  playClickSound();
  OnlineRooms_goToRoom(game(), screens::kOnlineMatchmaking, roomID);
}

void Dominoes_Online_match_holder::drawInWindow(Canvas& canvas) {
  drawOwnPicture(canvas);
  TextStyle nameStyle = normalText(canvas, HAlign::Left, VAlign::Top);
  // Narrows only long names: one 460 wide is drawn at half its width, while its height stays the
  // same.
  if (const double w = canvas.textWidth(name, nameStyle); w > kNameWidth) {
    nameStyle.xscale *= kNameWidth / w;
  }
  canvas.drawText(Xdraw + kTextLeft, Ydraw + kNameY, name, nameStyle);
  canvas.drawText(Xdraw + kTextLeft, Ydraw + kCodeY, roomID, bigText(canvas, HAlign::Left, VAlign::Top));
  // The rules number is used directly as the picture's frame, which is why show turns negative
  // values into 0.
  canvas.drawSprite(rules_spr, rules, Xdraw + kRulesX, Ydraw + kRulesY, kRulesScale, kRulesScale);
  canvas.drawText(Xdraw + kPlayersX, Ydraw + kPlayersLabelY, Trans("online_config_players"), normalText(canvas));
  canvas.drawText(Xdraw + kPlayersX, Ydraw + kPlayersCountY, fullness(), bigText(canvas));
}

}  // namespace qv::game
