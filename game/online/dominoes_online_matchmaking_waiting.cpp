/*
 * Shows the waiting icon on the CPU table and reacts to a press or an arrival; the base class does
 * the waiting itself. The entity lives on through the stage list, but icon and presses count only
 * on the CPU match screen. Position and hit test are both in GUI coordinates and share iconX, so
 * the press area matches the drawing.
 */
#include "game/online/dominoes_online_matchmaking_waiting.h"

#include "engine/core/game.h"
#include "game/online/dominoes_online_matchmaking_waiting_popup.h"
#include "game/online/dominoes_online_matchmaking_waiting_popup_found.h"
#include "game/online/online_rooms_intent.h"
#include "game/table/table_match.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup.h"
#include "game/ui/screen_names.h"

namespace qv::game {

// The offer pop-up and the room request ask this too, so a screen added here keeps all three
// alive.
bool Dominoes_Online_Matchmaking_waiting::keepsWaitingOn(const std::string& screen) {
  return screen == screens::kStageList || screen == screens::kVsCpuGame;
}

void Dominoes_Online_Matchmaking_waiting::create() {
  sprite = game().canvas().findSprite("Spr_waiting_icon");
  xscale = yscale = kScale;
  x = 0;
  y = 0;
  // No table exists yet when the entity is made before the match; y then stays 0 until
  // Dominoes_Online_Matchmaking_waiting_place moves it.
  if (const TableMatch* table = TableMatch_get()) y = table->tableSeatsBottom() + kBelowSeats;
  OnlineRoom_Matchmaking_waiting::create();
}

bool Dominoes_Online_Matchmaking_waiting::shown() const { return game().screen().name == screens::kVsCpuGame; }

bool Dominoes_Online_Matchmaking_waiting::pressedOn() const {
  const SpriteInfo* icon = game().canvas().spriteInfo(sprite);
  if (!icon) return false;
  // With x at 0 and a 100 wide icon whose origin is at 50, the left edge is 18 - 50 * 0.5 = -7 and
  // the right edge -7 + 50 = 43. Presses exactly on an edge count.
  const double left = iconX() - icon->originX * xscale;
  const double top = y - icon->originY * yscale;
  const double gx = mouse_gui_x();
  const double gy = mouse_gui_y();
  return gx >= left && gx <= left + icon->width * xscale && gy >= top && gy <= top + icon->height * yscale;
}

void Dominoes_Online_Matchmaking_waiting::step() {
  // The pop-up test keeps a press from stacking a second offer on an open one.
  if (!shown() || Popup_isOn() || !game().input().pointer().pressed || !pressedOn()) return;
  auto offer = game().create<Dominoes_Online_Matchmaking_waiting_popup_jump>(0, 0);
  offer->roomID = roomID;
  offer->rules = rules;
}

void Dominoes_Online_Matchmaking_waiting::onSomeoneArrived() {
  leaveSoon();
  // Opened before the change of screen; being persistent, it is still there in the lobby.
  Dominoes_Online_Matchmaking_waiting_popup_found_open(game());
  OnlineRooms_goToRoom(game(), screens::kOnlineMatchmaking, roomID);
}

void Dominoes_Online_Matchmaking_waiting::drawGui(Canvas& canvas) {
  if (!shown()) return;
  canvas.drawSprite(sprite, 0, iconX(), y, xscale, yscale, 0, colours::white, alpha);
}

void Dominoes_Online_Matchmaking_waiting_place(Game& game, double seatsBottom) {
  game.world().each<Dominoes_Online_Matchmaking_waiting>([&](Dominoes_Online_Matchmaking_waiting& waiting) {
    waiting.x = 0;
    waiting.y = seatsBottom + Dominoes_Online_Matchmaking_waiting::kBelowSeats;
  });
}

}  // namespace qv::game
