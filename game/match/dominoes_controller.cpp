/*
 * Drives the match screen: it holds the rules state and keeps the seats, tiles, hand and camera in
 * line with it. A document enters through Dominoes_recv, which has the rules check it, takes over
 * the new state, updates the table and then wakes the next player or opens the pop-up for the end.
 * A local move is made into a document by the rules and takes the same way, with a save before it
 * against the CPU or a send after it online. A window resize places everything again from the
 * unchanged state. The height of the seats' band must be known before the table area, and the area
 * before the tiles.
 */
#include "game/match/dominoes_controller.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/protected_file.h"
#include "engine/sys/random.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_player.h"
#include "game/ui/sound_switch.h"
#include "game/vscpu/intent.h"
#include "game/match/popup_dominoes_fives_round_end.h"
#include "game/match/popup_dominoes_winner.h"
#include "game/profile/room_back.h"
#include "game/rules/document.h"
#include "game/rules/hand_end.h"
#include "game/rules/json_text.h"
#include "game/rules/moves.h"
#include "game/rules/options.h"
#include "game/ui/screen_names.h"
#include "game/services/sound_adapter.h"
#include "game/table/board_tiles.h"
#include "game/table/dominoe_game.h"
#include "game/table/dominoes_camera.h"
#include "game/table/dominoes_hand.h"
#include "game/match/dominoes_last_move.h"
#include "game/match/game_vizual_inout.h"
#include "game/match/online_match_link.h"
#include "game/online/dominoes_online_matchmaking_waiting.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/view_scaler.h"
#include "game/vscpu/stage_save.h"

namespace qv::game {
namespace {

constexpr const char* kDevSaveFile = "match.dat";
constexpr const char* kDevSaveKey = "game";
constexpr double kSeatsRowTwo = 280;
constexpr double kSeatsBand = 150;
// The objective sits in the band between the table area and the hand strip, clear of both and of
// the boneyard panel, which opens over the table area.
constexpr double kObjectiveBelowArea = 35;
constexpr double kSoundInset = 100;

struct SeatPlace {
  double x;
  double y;
  int draw_dir;
};

// Seats 0 and 1 take the upper row, 2 and 3 the lower. The side inset serves as the height of the
// upper row too, so those seats stand equally far from the side and the top. Seats on the right
// draw towards the left and the others towards the right, into the screen.
SeatPlace seatPlace(int seat, double guiWidth) {
  const double left = Dominoes_controller::kSeatInset;
  const double right = guiWidth - Dominoes_controller::kSeatInset;
  switch (seat) {
    case 1: return {right, left, PlayerProfile::kLeft};
    case 2: return {left, kSeatsRowTwo, PlayerProfile::kRight};
    case 3: return {right, kSeatsRowTwo, PlayerProfile::kLeft};
    default: return {left, left, PlayerProfile::kRight};
  }
}

// Against the CPU the local seat is the one player that is no computer.
std::string localIdOf(const rules::MatchState& state) {
  for (const rules::Seat& seat : state.players())
    if (Dominoes_seatKind(seat.uid, "", false) != SeatKind::Cpu) return seat.uid;
  // With computers on all seats the id stays empty, and the next document looks for it again.
  return "";
}

// This frame's pointer was mapped onto the layer and view of before a resize: a release in this very
// frame lands where the new table shows it.
void remapPointer(Game& game) {
  // The window position is what the pointer really has; its GUI and room positions are worked out
  // from it again through the canvas.
  const Canvas& canvas = game.canvas();
  Input& input = game.input();
  const Input::Pointer& p = input.pointer();
  input.setPositions(canvas.windowToGuiX(p.windowX), canvas.windowToGuiY(p.windowY), canvas.windowToRoomX(p.windowX),
                     canvas.windowToRoomY(p.windowY));
}

}  // namespace

qv::Ref<Dominoes_controller> Dominoes_controller_get() { return Game::current().world().find<Dominoes_controller>(); }

namespace {

// The origin follows the laid tiles even when there is none, while the spinner keeps its last
// value until a new one is laid.
void takeLaidTiles(Dominoes_controller& controller, const Dominoes_laidTiles& laid) {
  controller.origin_ins = laid.origin_ins;
  controller.origin_dominoe = laid.origin_ins ? laid.origin_ins->dominoe.text() : "";
  if (laid.spinner_ins) {
    controller.spinner_ins = laid.spinner_ins;
    controller.spinner_dominoe = laid.spinner_ins->dominoe.text();
  }
}

}  // namespace

void Dominoes_toGame(Dominoes_controller& controller) {
  takeLaidTiles(controller, Dominoes_layTiles(controller.state, controller.layoutArea()));
}

void Dominoes_controller::create() {
  depth = kDepth;
  auto handOver = game().world().find<intent>();
  const std::string start = handOver ? handOver->json : "";
  // Made before the first document is received, since receiving ends by asking the camera to fit
  // the table.
  camera = game().create<Dominoes_camera>(0, 0);
  // Online the local seat is the game's player; against the CPU the deal names it.
  game().world().each<OnlineMatchLink>([&](const OnlineMatchLink& link) { myUid = link.localUid(); });
  // The view selects the overload that parses text; a std::string could just as well turn into a
  // JSON value.
  if (!Dominoes_recv(std::string_view(start))) {
    logLine("match", "the match screen has no document it can play; back to the rule choice");
    game().gotoScreen(screens::kChooseRules);
    return;
  }
  if (camera) camera->raise(Dominoes_camera::kFit);
  if (game().screen().name == screens::kVsCpuGame) {
    back_ = game().create<RoomBack_gui>(0, 0);
    back_->room_ = screens::kStageList;
    back_->askBeforeLeaving = true;
  }
  // Online the link supplies the control for leaving. Either kind ends up in back_, so
  // placeButtons puts both in the same place.
  game().world().each<OnlineMatchLink>([&](OnlineMatchLink& link) { back_ = link.createLeaveControl(); });
  sound_ = game().create<sound_gui>(0, 0);
  placeButtons();
  game().create<Game_start>(0, 0);
  // The seats exist by now, made while the first document was received, and if the hand goes on
  // the player to move has already been told.
  game().world().each<Dominoes_player>([](Dominoes_player& seat) { seat.delayFirstTurn(); });
}

// Works from bottom_playersInfo, so it has to run again whenever that height or the window
// changes. On a GUI 720 wide the sound switch stands at x = 620.
void Dominoes_controller::placeButtons() {
  if (RoomBack_gui* back = back_.get()) back->y = bottom_playersInfo;
  if (sound_gui* sound = sound_.get()) {
    sound->x = game().canvas().guiWidth() - kSoundInset;
    sound->y = bottom_playersInfo;
  }
  Dominoes_Online_Matchmaking_waiting_place(game(), bottom_playersInfo);
}

void Dominoes_controller::beginStep() {
  if (camera && camera->windowReshaped()) relayTable();
}

// No document is received here: positions are worked out again from the state in hand. The camera
// is reopened first because the room edges of the table area depend on its view, and seats, tiles
// and hand follow once the area is known.
void Dominoes_controller::relayTable() {
  if (!camera) return;
  const GuiResize resize = camera->reopen();
  // The table area in the room as an opening table takes it: the camera shows the whole room now.
  setTableArea();
  Dominoes_profiles(state);
  placeButtons();
  takeLaidTiles(*this, Dominoes_relayTiles(state, layoutArea()));
  Dominoes_hand_relayout();
  refitCamera();
  // Comes after the camera has been reopened and asked to fit, as the mapping goes through the
  // canvas's present view.
  remapPointer(game());
  ViewScaler_tellFollowers(resize);
}

// Keeps the area twice: in GUI units for the objective and tableArea, and in room units for laying
// tiles. The room edges are converted from the GUI ones with the view of this moment and then stay
// as they are, so calling this under a zoomed camera would give the tiles a different area.
void Dominoes_controller::setTableArea() {
  const Canvas& canvas = game().canvas();
  dominoes_bbox_left_gui = kAreaInset;
  dominoes_bbox_top_gui = bottom_playersInfo + kAreaBelowSeats;
  dominoes_bbox_right_gui = canvas.guiWidth() - kAreaInset;
  dominoes_bbox_bottom_gui = canvas.guiHeight() - kAreaAboveHand;
  dominoes_bbox_left = X_fromGUI(*dominoes_bbox_left_gui);
  dominoes_bbox_top = Y_fromGUI(*dominoes_bbox_top_gui);
  dominoes_bbox_right = X_fromGUI(*dominoes_bbox_right_gui);
  dominoes_bbox_bottom = Y_fromGUI(*dominoes_bbox_bottom_gui);
}

// Until the edges are set, the fallbacks use the same sums as setTableArea, so callers get the
// same area early. The result holds left and top, then width and height.
Rect Dominoes_controller::tableArea() const {
  const Canvas& canvas = game().canvas();
  const double left = dominoes_bbox_left_gui.value_or(kAreaInset);
  const double top = dominoes_bbox_top_gui.value_or(bottom_playersInfo + kAreaBelowSeats);
  const double right = dominoes_bbox_right_gui.value_or(canvas.guiWidth() - kAreaInset);
  const double bottom = dominoes_bbox_bottom_gui.value_or(canvas.guiHeight() - kAreaAboveHand);
  return {left, top, right - left, bottom - top};
}

table::LayoutArea Dominoes_controller::layoutArea() const {
  table::LayoutArea area;
  const Canvas& canvas = game().canvas();
  // Without the picture the tile width that LayoutArea starts with stays.
  if (const SpriteInfo* white = canvas.spriteInfo(canvas.findSprite("Spr_tile_white"))) area.tileWidth = white->width;
  area.centreX = game().roomWidth() / 2.0;
  area.centreY = game().roomHeight() / 2.0;
  // Before the table area is known, the tiles may spread over the whole width of the room.
  area.bboxLeft = dominoes_bbox_left.value_or(0);
  area.bboxRight = dominoes_bbox_right.value_or(game().roomWidth());
  return area;
}

bool Dominoes_controller::Dominoes_recv(std::string_view documentText) {
  auto parsed = rules::Json_parse(documentText);
  if (!parsed) {
    logLine("match", "a document was refused: " + parsed.error());
    return false;
  }
  return Dominoes_recv(parsed.value());
}

bool Dominoes_controller::Dominoes_recv(const nlohmann::json& doc) {
  // The rules check the document against the present state and hand back a new one. A refusal
  // leaves here before any field of the controller is written.
  auto got = rules::Dominoes_recv(state, doc);
  if (!got) {
    logLine("match", "a document was refused: " + got.error());
    return false;
  }
  document = doc;
  // Recorded only once accepted, so a refused document does not enter the match's history. A new
  // deal opens the next hand in the list.
  history::MatchRecord_addDocument(handDocuments, doc, got->newDeal);
  // The old hand goes before the new one is shown further down.
  if (got->newDeal) Dominoes_hand_remove();
  // Only the state is moved out of the result; its last move and end are still read below.
  state = std::move(got->state);
  list_order.clear();
  for (const rules::Seat& seat : state.players()) list_order.push_back(seat.uid);
  if (myUid.empty()) myUid = localIdOf(state);
  // Two seats fit in one row, which ends at 100 + 150 = 250. Three or four need the second row and
  // end at 280 + 150 = 430.
  bottom_playersInfo = (state.validSeatCount() < 3 ? 100 : kSeatsRowTwo) + kSeatsBand;
  // Done for the first document only. Later ones keep the area, since the camera may have moved by
  // then; a resize sets it again through relayTable.
  if (!dominoes_bbox_left) setTableArea();
  // A local player without a seat in this match gets no hand.
  if (const int mine = state.seatOf(myUid); state.isSeat(mine)) Dominoes_hand(state.seats[mine].hand);
  Dominoes_profiles(state);
  Dominoes_toGame(*this);
  if (got->lastMove) Dominoes_lastMove(*this, *got->lastMove);
  // Whoever moved, the turn a your-turn sign announced is over.
  Game_yourTurn_leaveAll();
  // Comes once the state, seats and tiles agree, because the player woken here may act on them and
  // is looked up among the seats just updated.
  endOrNextTurn(got->end);
  refitCamera();
  return true;
}

void Dominoes_controller::refitCamera() {
  if (camera) camera->raise(Dominoes_camera::kFit);
}

// A seat is created the first time its uid appears and only updated after that, so repeated
// documents do not pile up seats. Its kind is chosen at creation and not changed later, which is
// why myUid has to be known by then.
void Dominoes_controller::Dominoes_profiles(const rules::MatchState& next) {
  const double guiWidth = game().canvas().guiWidth();
  const bool online = onlineMatch();
  for (int a = 0; a < next.validSeatCount(); ++a) {
    const rules::Seat& player = next.seats[a];
    qv::Ref<Dominoes_player> seat = seatOf(player.uid);
    const SeatPlace place = seatPlace(a, guiWidth);
    if (!seat) {
      switch (Dominoes_seatKind(player.uid, myUid, online)) {
        case SeatKind::Cpu: seat = game().create<Dominoes_player_cpu>(place.x, place.y); break;
        case SeatKind::You: seat = game().create<Dominoes_player_you>(place.x, place.y); break;
        case SeatKind::OnlineYou: seat = game().create<Dominoes_player_online_you>(place.x, place.y); break;
        case SeatKind::OnlineOther: seat = game().create<Dominoes_player_online_other>(place.x, place.y); break;
      }
    }
    // Set for existing seats too: after a resize the right-hand ones belong at another x.
    seat->x = place.x;
    seat->y = place.y;
    seat->scale = Dominoes_player::kBaseScale;
    seat->uid = player.uid;
    seat->myUid = myUid;
    seat->draw_dir = place.draw_dir;
    seat->turn = a;
    // True on the seat whose turn it is, whether or not that is the local player.
    seat->itsMyTurn = a == next.playerTurn;
    seat->rules = next.rules;
    seat->hand_list = player.hand;
    seat->points = player.points;
  }
}

void Dominoes_controller::endOrNextTurn(const rules::EndCheck& end) {
  // The check may name no seat; the id is then empty instead of being read out of range.
  const std::string who = state.isSeat(end.seat) ? state.seats[end.seat].uid : "";
  switch (end.end) {
    case rules::HandEnd::MatchWon: game().create<Popup_Dominoes_winner>(0, 0)->uid = who; break;
    case rules::HandEnd::RoundEnded: game().create<Popup_Dominoes_Fives_roundEnd>(0, 0); break;
    case rules::HandEnd::Blocked: game().create<Game_blockedGame>(0, 0); break;
    case rules::HandEnd::NextTurn:
      if (auto seat = seatOf(who)) seat->raise(Dominoes_player::kYourTurn);
      break;
  }
}

bool Dominoes_controller::Dominoes_Move(std::string_view tile, std::string_view uid, std::string_view key) {
  auto move = rules::Dominoes_readMove(state, tile, uid, key);
  if (!move) {
    logLine("match", "a move was refused: " + move.error());
    return false;
  }
  return Dominoes_Move(move.value());
}

// The rules give back the document of the move, and it goes through Dominoes_recv like one that
// arrived from elsewhere, so local and incoming moves change the table in the same way.
bool Dominoes_controller::Dominoes_Move(const rules::Move& move) {
  auto next = rules::Dominoes_Move(state, move);
  if (!next) {
    logLine("match", "a move was refused: " + next.error());
    return false;
  }
  // Placed after the refusal, so a refused move leaves the hand looking as it did.
  Dominoes_hand_dimAll();
  const bool online = onlineMatch();
  // Saved before the document is received, because receiving it goes straight on to the next turn
  // or the end pop-up.
  if (!online) Dominoes_stage_save(rules::Json_text(next->document), rules::Rules_number(state.rules));
  if (!Dominoes_recv(next->document)) return false;
  // Sent only after this client has accepted the document itself.
  if (online) Dominoes_toOnline(next->document);
  return true;
}

bool Dominoes_controller::Dominoes_pass(std::string_view uid) { return Dominoes_Move(rules::Move::pass(state.seatOf(uid))); }

// Takes a tile from the boneyard straight into the state, without making, recording or sending a
// document. Each tile has its own bit in the boneyard mask, so a zero result means the tile is not
// there to be drawn.
bool Dominoes_controller::Dominoes_drawLocal(rules::Tile tile) {
  const int mine = state.seatOf(myUid);
  if (!state.isSeat(mine) || (rules::Dominoes_boneyardMask(state) & tile.bit()) == 0) return false;
  if (!rules::Dominoes_draw(state, mine, tile)) return false;
  // The seat holds its own copy of the hand, which would otherwise lack the drawn tile until the
  // next document.
  if (auto seat = localSeat()) seat->hand_list = state.seats[mine].hand;
  return true;
}

rules::TileList Dominoes_controller::Dominoes_localPlayable() const {
  const int mine = state.seatOf(myUid);
  if (!state.isSeat(mine)) return {};
  const rules::TileList& hand = state.seats[mine].hand;
  // On an empty board there are no ends to match, so the rules for an opening play decide, and
  // they depend on the kind of game.
  if (state.match.empty()) return rules::Dominoes_getValid_hand_first(state, hand, state.rules);
  return rules::Dominoes_getValid(state, hand);
}

qv::Ref<Dominoes_player> Dominoes_controller::seatOf(std::string_view uid) const {
  qv::Ref<Dominoes_player> found;
  game().world().each<Dominoes_player>([&](Dominoes_player& seat) {
    // The walk visits all seats and cannot stop early; the first match is kept.
    if (!found && seat.uid == uid) found = seat.refAs<Dominoes_player>();
  });
  return found;
}

namespace {

// The match a state holds. The document it was first read from lends its keys to every later
// one, among them the time and the last move of that one write: they tell when this client joined
// the node, not where the match stands.
nlohmann::json matchDocument(const rules::MatchState& match) {
  nlohmann::json doc = rules::Dominoe_getGame(match);
  doc.erase("timestamp");
  // Checked to be an object first, since erasing a key from another kind of JSON value throws.
  if (auto inner = doc.find("data"); inner != doc.end() && inner->is_object()) inner->erase("lastMove");
  return doc;
}

}  // namespace

nlohmann::json Dominoes_controller::currentDocument() const { return matchDocument(state); }

bool Dominoes_controller::handInPlay() const {
  // The other outcomes, a won match, an ended round and a blocked game, all mean that the hand is
  // over.
  return rules::Dominoes_endCheck(state).end == rules::HandEnd::NextTurn;
}

bool Dominoes_controller::showsDocument(const nlohmann::json& doc) const {
  const auto got = rules::Dominoes_recv(state, doc);
  // The document is run through the rules and both sides are compared in the same reduced form, so
  // a different time or last move does not count as a difference. A refused document is not shown.
  return got && matchDocument(got->state) == currentDocument();
}

void Dominoes_controller::step() {
  const Input& in = game().input();
  if (in.keyPressed('s')) Dominoes_save();
  if (in.keyPressed('l')) Dominoes_load();
}

void Dominoes_controller::Dominoes_save() {
  KeyValueMap map;
  map.set(kDevSaveKey, rules::Json_text(currentDocument()));
  if (!saveProtected(game().files(), kDevSaveFile, map, game().setting("file_key")))
    logLine("match", "could not store the match in match.dat");
}

void Dominoes_controller::Dominoes_load() {
  auto map = loadProtected(game().files(), kDevSaveFile, game().setting("file_key"));
  if (!map) {
    logLine("match", "match.dat is missing or damaged; the match goes on");
    return;
  }
  const std::string text = map->text(kDevSaveKey);
  // Checked before the screen is left: a refused text keeps the running match, whereas create()
  // would send the player back to the rule choice.
  if (auto bad = rules::Dominoes_checkDocument(std::string_view(text))) {
    logLine("match", "match.dat holds a document that is refused: " + *bad);
    return;
  }
  // The text is handed over and the same screen opened again, so the loaded match starts through
  // create() like any other.
  intent_withDocument(text);
  game().gotoScreen(game().screen().name);
}

const char* Dominoes_controller::objectiveKey() const {
  // Draw and Block share one objective text.
  return state.rules == rules::Rules::AllFives ? "objetive_fives" : "objetive_drawBlock";
}

double Dominoes_controller::objectiveY() const {
  // Falls back to the same lower edge as tableArea when the area is not set yet.
  return dominoes_bbox_bottom_gui.value_or(game().canvas().guiHeight() - kAreaAboveHand) + kObjectiveBelowArea;
}

void Dominoes_controller::drawGui(Canvas& canvas) {
  const TextStyle style = normalText(canvas);
  // Looked up at every drawing, so a language switch shows in the next frame.
  canvas.drawText(canvas.guiWidth() / 2, objectiveY(), Trans(objectiveKey()), style);
}

}  // namespace qv::game
