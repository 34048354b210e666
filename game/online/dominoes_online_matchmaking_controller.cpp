/*
 * Runs the lobby of one room by filling in the hooks of the base room controller. Each arrival
 * adds a portrait and each departure removes one, and both raise kLayout to set the grid again.
 * The portraits are the shared state: their creation order gives the seats, and their listed and
 * confirmed flags decide who is dealt in. When the base calls startGame, the first document is
 * built from them and sent, or the confirmation round is called off.
 */
#include "game/online/dominoes_online_matchmaking_controller.h"

#include "game/online/map_difference.h"
#include "game/online/room_screens.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/dominoes_online_matchmaking_controls.h"
#include "game/online/dominoes_online_matchmaking_deal.h"
#include "game/online/dominoes_online_matchmaking_viewer.h"
#include "game/online/online_matchmaking_rules.h"
#include "game/online/room_requests.h"
#include "game/services/game_random_source.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup_ok.h"
#include "game/ui/screen_names.h"

namespace qv::game {

namespace {

using nlohmann::json;

constexpr const char* kLog = "lobby";

// The lobby's drawing, in room pixels.
constexpr double kPanelTop = 300;
constexpr double kPanelWidth = 600;
constexpr double kPanelHeight = 230;
constexpr double kRoomCodeY = 350;
constexpr double kSettingsY = 450;
constexpr double kSettingsSpread = 140;
constexpr double kSettingsScale = 0.3;
constexpr double kStatusY = 555;
constexpr double kPlaceholderScale = 0.45;
constexpr double kPlaceholderAlpha = 0.5;
constexpr double kEmptySeatScale = 0.5;

}  // namespace

void Dominoes_Online_Matchmaking_popup(Game& game, const std::string& title, const std::string& text) {
  auto popup = game.create<Popup_ok>(0, 0);
  popup->H = Dominoes_Online_Matchmaking_controller::kPopupHeight;
  popup->title = title;
  popup->text = text;
  popup->persistent = true;
}

// Places the controls before the base create runs, so any control made from then on finds its
// position. In a room 720 wide the centre is 360, which puts accept at 510 and refuse at 210.
void Dominoes_Online_Matchmaking_controller::create() {
  const double centre = game().roomWidth() / 2.0;
  startRequest_x = centre;
  startRequest_y = game().roomHeight() - kControlsAboveBottom;
  accept_x = centre + kConfirmationSpread;
  accept_y = startRequest_y;
  refuse_x = centre - kConfirmationSpread;
  refuse_y = startRequest_y;
  OnlineRooms_controller::create();
}

// Only the layout signal is handled here; the base must still get all the others.
void Dominoes_Online_Matchmaking_controller::signal(int number) {
  if (number == kLayout) {
    layout();
    return;
  }
  OnlineRooms_controller::signal(number);
}

std::vector<Dominoes_Online_Matchmaking_viewer*> Dominoes_Online_Matchmaking_controller::lobbyPortraits() {
  // The world walks its entities in creation order.
  std::vector<Dominoes_Online_Matchmaking_viewer*> all;
  game().world().each<Dominoes_Online_Matchmaking_viewer>([&](Dominoes_Online_Matchmaking_viewer& p) { all.push_back(&p); });
  return all;
}

void Dominoes_Online_Matchmaking_controller::createAdminControls() {
  game().create<Dominoes_Online_Matchmaking_StartResquest>(startRequest_x, startRequest_y);
}

// The admin gets a single control in the place of the start control, and the other players get a
// pair.
void Dominoes_Online_Matchmaking_controller::createConfirmationControls() {
  if (iAmAdmin()) {
    // With it the admin calls the start off.
    game().create<Dominoes_Online_Matchmaking_Refuse>(startRequest_x, startRequest_y);
    return;
  }
  const OnlineRooms_viewer* mine = portraitOf(myUid);
  // A player without a portrait, or one who came in after the round began, is not asked and gets
  // no controls.
  if (!mine || !mine->listed) return;
  game().create<Dominoes_Online_Matchmaking_Accept>(accept_x, accept_y);
  game().create<Dominoes_Online_Matchmaking_Refuse>(refuse_x, refuse_y);
}

void Dominoes_Online_Matchmaking_controller::onConfirmations() {
  // Calls the players who have to answer; the admin's own device stays silent.
  if (!iAmAdmin()) Sound_Adapter_play(kSoundCallToConfirm, 0, false);
  OnlineRooms_controller::onConfirmations();
}

// Here var_change holds the uid of the player who arrived. The portrait starts at the controller's
// own position and gets its grid place from the layout signal at the end.
void Dominoes_Online_Matchmaking_controller::onViewerAdded() {
  auto portrait = game().create<Dominoes_Online_Matchmaking_viewer>(x, y);
  portrait->depth = depth - 1;
  portrait->uid = var_change;
  portrait->admin = var_change == admin;
  // While a round is running only those in it are listed: with A and B in confirmed, a newly
  // arrived C is not, so C gets no seat in that deal. With confirmed empty, everyone is listed.
  portrait->listed = confirmed.empty() || confirmed.contains(var_change);
  if (iAmAdmin()) {
    if (auto start = game().world().find<Dominoes_Online_Matchmaking_StartResquest>()) {
      // Several players may arrive between two polls: the room is full once the last arrival of
      // the record has its portrait, counted on the record (the copy is still the previous one).
      const nlohmann::json* fresh = mapAt(record(), "viewers");
      // If one viewer was known and the record now has three, the first new portrait makes 2 of 3
      // and the second 3 of 3, so only the second can start the game. Without a record the count
      // is the old copy plus this arrival.
      const std::size_t arrived = fresh ? fresh->size() : viewers.size() + 1;
      const bool lastArrival = lobbyPortraits().size() >= arrived;
      // A full room starts by itself, without waiting for the admin's tap.
      if (lastArrival && lobbyRoomIsFull(matchInitData, arrived)) {
        start->canRequest = 0;
        start->press();
      } else {
        start->canRequest = 1;
      }
    }
  }
  raise(kLayout);
}

void Dominoes_Online_Matchmaking_controller::onViewerLeft() {
  // The loop walks a list gathered beforehand, so destroying a portrait does not disturb it, and
  // it ends at the first match.
  for (Dominoes_Online_Matchmaking_viewer* p : lobbyPortraits()) {
    if (p->uid != var_change) continue;
    p->destroy();
    break;
  }
  // With too few players left the admin can no longer ask for a start; a later arrival allows it
  // again.
  if (iAmAdmin() && lobbyFewerThanTwoRemain(viewers.size())) {
    if (auto start = game().world().find<Dominoes_Online_Matchmaking_StartResquest>()) start->canRequest = 0;
  }
  raise(kLayout);
}

void Dominoes_Online_Matchmaking_controller::layout() {
  const double centre = game().roomWidth() / 2.0;
  std::size_t index = 0;
  for (Dominoes_Online_Matchmaking_viewer* p : lobbyPortraits()) {
    // Places go by creation order, so when the second of three leaves, the third moves up to index
    // 1. A portrait with no place in the grid stays where it is.
    if (const auto place = lobbyGridPlace(index++, centre)) {
      p->x = place->x;
      p->y = place->y;
    }
  }
}

void Dominoes_Online_Matchmaking_controller::onRoomGone() {
  Dominoes_Online_Matchmaking_popup(game(), "Error", "Room Not Exists");
  game().gotoScreen(menuScreen());
}

void Dominoes_Online_Matchmaking_controller::startGame() {
  std::vector<std::string> seats;
  for (const Dominoes_Online_Matchmaking_viewer* p : lobbyPortraits()) {
    // Only players who were asked and said yes get a seat, in portrait order.
    if (p->listed && p->confirmed) seats.push_back(p->uid);
  }
  Game_randomSource random;
  const auto document = Dominoes_Online_Matchmaking_firstDocument(matchInitData, seats, random);
  // A valid document is not enough: the seats are also checked against the viewers, so that nobody
  // in the room is left out of the deal.
  if (document && lobbyDealSeatsEveryViewer(seats.size(), viewers.size())) {
    onlineRoom_start(document.value());
    return;
  }
  // Logs both counts, such as 2 of 3 viewers, and adds the reason only when the document itself
  // could not be made.
  logLine(kLog, "room " + roomID + ": the start seats " + std::to_string(seats.size()) + " of " +
                    std::to_string(viewers.size()) + " viewers" + (document ? "" : " (" + document.error() + ")"));
  Dominoes_Online_Matchmaking_popup(game(), "Error", "Match Request Failed\nTry Again");
  // Withdraws the round so that the room can try again.
  onlineRoom_confirmation(false);
}

const char* Dominoes_Online_Matchmaking_controller::menuScreen() const { return screens::kOnline; }
const char* Dominoes_Online_Matchmaking_controller::gameScreen() const { return room_screens::kOnlineGame; }

void Dominoes_Online_Matchmaking_controller::draw(Canvas& canvas) {
  // Only the horizontal centre follows the view; the heights are fixed room coordinates.
  const Rect& view = canvas.view();
  const double centre = view.x + view.w / 2;
  canvas.drawSpriteStretched(canvas.findSprite("Spr_text_field"), 0, centre - kPanelWidth / 2, kPanelTop, kPanelWidth,
                             kPanelHeight);
  canvas.drawText(centre, kRoomCodeY, roomID, bigText(canvas));
  drawSettings(canvas, centre);
  drawStatus(canvas, centre);
  drawEmptySeats(canvas, centre);
}

void Dominoes_Online_Matchmaking_controller::drawSettings(Canvas& canvas, double centre) const {
  const double s = kSettingsScale;
  canvas.drawSprite(canvas.findSprite("Spr_privacy"), private_ ? 1 : 0, centre - kSettingsSpread, kSettingsY, s, s);
  // Rules and player limit are drawn only if the room's data names them, while privacy is always
  // shown.
  if (matchInitData.contains("rules")) {
    canvas.drawSprite(canvas.findSprite("Spr_rules_holder"), 0, centre, kSettingsY, s, s);
    canvas.drawSprite(canvas.findSprite("Spr_rules"), static_cast<int>(lobbyRoomRules(matchInitData)), centre,
                      kSettingsY, s, s);
  }
  if (matchInitData.contains("maxPlayers")) {
    canvas.drawSprite(canvas.findSprite("Spr_players_holder"), 0, centre + kSettingsSpread, kSettingsY, s, s);
    // Uses the same reversed frames as the room choices: a limit of 4 gives frame 0 and a limit of
    // 2 gives frame 2.
    canvas.drawSprite(canvas.findSprite("Spr_players"), 4 - roomMaxPlayers(matchInitData), centre + kSettingsSpread,
                      kSettingsY, s, s);
  }
}

void Dominoes_Online_Matchmaking_controller::drawStatus(Canvas& canvas, double centre) const {
  const std::string key = lobbyStatusKey(status, viewers.size());
  // An empty key means this status has no text to show.
  if (!key.empty()) canvas.drawText(centre, kStatusY, Trans(key), normalText(canvas));
  // Faded buttons are for players still waiting to be asked; the admin has the start control
  // instead.
  if (status != room_status::kWaiting || iAmAdmin()) return;
  // Where the accept and refuse controls will appear.
  const double s = kPlaceholderScale;
  canvas.drawSprite(canvas.findSprite("Spr_button_ok"), 0, accept_x, accept_y, s, s, 0, colours::white, kPlaceholderAlpha);
  canvas.drawSprite(canvas.findSprite("Spr_button_no"), 0, refuse_x, refuse_y, s, s, 0, colours::white, kPlaceholderAlpha);
}

void Dominoes_Online_Matchmaking_controller::drawEmptySeats(Canvas& canvas, double centre) const {
  const SpriteId ring = canvas.findSprite("Spr_ring_empty");
  // Rings fill the places after the viewers: with 2 viewers they start at index 2. If the viewers
  // fill the grid or outnumber its places, the loop does not run.
  for (std::size_t seat = viewers.size(); seat < static_cast<std::size_t>(kLobbyGridPlaces); ++seat) {
    const auto place = lobbyGridPlace(seat, centre);
    canvas.drawSprite(ring, 0, place->x, place->y, kEmptySeatScale, kEmptySeatScale);
  }
}

}  // namespace qv::game
