/*
 * Keeps the dominoes table and the room's node in step. The first document goes through the intent
 * into a new match controller; later ones reach it through Dominoes_recv, and this player's moves
 * go back through Dominoes_toOnline. The table is looked up at each use, since it may not exist
 * yet. A match that cannot go on ends with a pop-up and a change to the menu screen.
 */
#include "game/online/dominoes_online_game_controller.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/online/dominoes_online_game_exit.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/dominoes_online_winner_creating.h"
#include "game/online/game_time_bars.h"
#include "game/online/game_turns.h"
#include "game/online/online_chat_bubbles.h"
#include "game/online/online_rooms_intent.h"
#include "game/online/server_value.h"
#include "game/rules/json_text.h"
#include "game/services/analytics.h"
#include "game/ui/fonts.h"
#include "game/ui/popup_ok.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/intent.h"

namespace qv::game {

namespace {

using nlohmann::json;

constexpr const char* kLog = "online game";

}  // namespace

void Dominoes_Online_Game_controller::create() {
  limit_ms_moveTime = kMoveTimeMs;
  Analitycs_level_start(kOnlineLevel);
  OnlineRooms_game::create();
}

void Dominoes_Online_Game_controller::onGameStart() {
  const json* data = node().contains("data") ? &node()["data"] : nullptr;
  // Without a document object there is nothing to deal from, so the player is sent out as if the
  // game had ended.
  if (!data || !data->is_object()) {
    onGameEnded();
    return;
  }
  // The document has to be in the intent before the match controller is created, because that is
  // how the controller gets its first state.
  intent_withDocument(rules::Json_text(*data));
  game().create<Dominoes_controller>(0, 0);
  Online_Chat_placeButton();
  // Entries that are not strings are skipped, and a node without an order leaves the list empty.
  players_order.clear();
  if (const auto order = data->find("order"); order != data->end() && order->is_array()) {
    for (const json& uid : *order)
      if (uid.is_string()) players_order.push_back(uid.get<std::string>());
  }
}

void Dominoes_Online_Game_controller::onDocumentWritten() {
  const MatchUpdate update = matchUpdateOf(node(), myUid);
  switch (update.kind) {
    case MatchUpdate::Kind::FollowRematch:
      OnlineRooms_goToRoom(game(), kOnlineMatchmakingScreen, update.newRoomID);
      break;
    case MatchUpdate::Kind::Apply:
      if (auto controller = Dominoes_controller_get()) controller->Dominoes_recv(update.data);
      break;
    // This player's own move comes back from the node as well and must not be played a second
    // time.
    case MatchUpdate::Kind::OwnMove:
    case MatchUpdate::Kind::Nothing: break;
  }
}

void Dominoes_Online_Game_controller::onPlayerLeft() {
  if (aloneAfterOneLeft(players)) {
    endWithPopup(Trans("You Won"), Trans("All Players Left"));
    deleteNode();
  }
  // Checked whoever left: a leaver who held the turn would keep the others waiting.
  jumpTurnIfHolderLeft();
}

void Dominoes_Online_Game_controller::onPlayersRefreshed() {
  // One reference serves all the seats, so the bars compare the players with one another and not
  // with this device's clock. With no reference a seat is measured against its own time, a
  // difference of zero.
  const std::optional<double> freshest = freshestPresence(players);
  game().world().each<Dominoes_player>([&](Dominoes_player& seat) {
    auto* bar = dynamic_cast<Dominoes_player_online*>(&seat);
    const auto it = players.find(seat.uid);
    // A seat that is not an online one, or whose player has no numeric presence, keeps its
    // previous values.
    if (!bar || it == players.end() || !it->is_number()) return;
    bar->timestamp = it->get<double>();
    bar->timestamp_ref = freshest.value_or(bar->timestamp);
    bar->timestampKnown = true;
  });
}

void Dominoes_Online_Game_controller::onChat(const json& messages) {
  OnlineRooms_game::onChat(messages);
  Online_Chat_showNew(messages, last_player, last_msg);
}

void Dominoes_Online_Game_controller::onGameEnded() { endWithPopup(Trans("Error"), Trans("The game has ended")); }

void Dominoes_Online_Game_controller::endWithPopup(const std::string& title, const std::string& text) {
  auto popup = game().create<Popup_ok>(0, 0);
  popup->H = kPopupHeight;
  popup->title = title;
  popup->text = text;
  // Set before the change of screen below, which the pop-up has to outlive to be read on the menu.
  popup->persistent = true;
  game().gotoScreen(menuScreen());
}

const char* Dominoes_Online_Game_controller::menuScreen() const { return screens::kOnline; }

bool Dominoes_Online_Game_controller::turnInPlay() const {
  auto controller = Dominoes_controller_get();
  // No table counts as no turn in play.
  return controller && controller->handInPlay();
}

void Dominoes_Online_Game_controller::onNodeReadAgain() {
  const json* data = node().contains("data") ? &node()["data"] : nullptr;
  auto controller = Dominoes_controller_get();
  // A document with newRoomID announces a rematch and holds no table to go back to;
  // onDocumentWritten follows it.
  if (!controller || !data || !data->is_object() || data->contains("newRoomID")) return;
  // A table that already agrees with the node is left alone, so nothing is received twice.
  if (controller->showsDocument(*data)) return;
  logLine(kLog, "room " + roomID + ": the table goes back to the node's document");
  controller->Dominoes_recv(*data);
}

// Writes the document to the node only while this player holds an unanswered turn in a running
// game; otherwise the call is dropped without a message.
void Dominoes_Online_Game_controller::Dominoes_toOnline(const json& document) {
  // A turn this client answered already (its pass went out) takes no second document.
  if (!myTurn() || turnAnswered() || over()) return;
  // Every client deals when its round-end pop-up goes; the first deal in the node is the round's,
  // and a later one would take it from the others.
  const json* current = node().contains("data") ? &node()["data"] : nullptr;
  if (isFreshDeal(document) && current && isFreshDeal(*current)) return;
  json written = document;
  // The time is a marker that the database server replaces with its own clock, so the stored time
  // does not depend on the writer's device.
  written["timestamp"] = Firebase_DataBase_ServerValue_TIMESTAMP();
  writeData(written);
}

void Dominoes_Online_Game_controller::createRematch() {
  // One creation at a time: asking again while it is under way changes nothing.
  if (game().world().exists<Dominoes_Online_winner_creating>()) return;
  game().create<Dominoes_Online_winner_creating>(0, 0);
}

qv::Ref<RoomBack_gui> Dominoes_Online_Game_controller::createLeaveControl() {
  return game().create<Dominoes_Online_Game_exit>(0, 0);
}

void Dominoes_Online_Game_controller::draw(Canvas&) {
  if (turnClock()) advanceClock();
}

void Dominoes_Online_Game_controller::drawGui(Canvas& canvas) {
  const std::optional<double> clock = turnClock();
  auto controller = Dominoes_controller_get();
  // The bar needs the table as well as the clock, since its height comes from the table's
  // bottom_playersInfo.
  if (!clock || !controller) return;
  const double centre = canvas.guiWidth() / 2;
  const double y = controller->bottom_playersInfo;
  onlineRoom_draw_bar_timestamp(canvas, centre - kClockBarLeftOfCentre, y, limit_ms_moveTime, *clock, 1, kClockScale);
  canvas.drawText(centre, y - kClockTextLift, Trans("online_game_turnTime"), normalText(canvas));
  advanceClock();
}

}  // namespace qv::game
