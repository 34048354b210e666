#pragma once
// The match controller of the table screen: owns the live match state, applies every document
// (a move's, a saved match's, later a remote player's), creates and updates the seats, asks the
// table to rebuild itself, and gives the turn or ends the hand.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/history/match_record.h"
#include "game/rules/document_reader.h"
#include "game/rules/match_state.h"
#include "game/rules/move_path.h"
#include "game/rules/random.h"
#include "game/services/game_random_source.h"
#include "game/table/board_layout.h"
#include "game/table/table_match.h"

namespace qv::game {

class Dominoe_game;
class Dominoes_camera;
class Dominoes_player;
class RoomBack_gui;
class sound_gui;

class Dominoes_controller : public qv::Entity, public TableMatch {
 public:
  static constexpr int kDepth = 0;
  // Seat positions and the table area, in GUI pixels.
  static constexpr double kSeatInset = 100;
  static constexpr double kAreaInset = 10;
  static constexpr double kAreaBelowSeats = 50;
  static constexpr double kAreaAboveHand = 370;

  // The live match: board record (`match`), flags (`spinner4`, `boneyard`), `boneyardDraw`, the
  // seats in `list_order` with their hands and points, the turn as a seat index, the rules, and the
  // start document (`state.startDocument`), kept unchanged as the template of every later document.
  rules::MatchState state;
  // The local user id ("" until signed in; against the CPU the local seat's id of the deal).
  std::string myUid;
  // Player ids in seat order, copied from the last document's "order".
  std::vector<std::string> list_order;
  // GUI y just below the seat pictures: 250 with two players, 430 with three or four.
  double bottom_playersInfo = 250;
  // The board tile entities of the origin and the spinner and their texts, set by the layout.
  qv::Ref<Dominoe_game> origin_ins;
  std::string origin_dominoe;
  qv::Ref<Dominoe_game> spinner_ins;
  std::string spinner_dominoe;
  // The table area on the GUI layer and in room coordinates; set before the first layout.
  std::optional<double> dominoes_bbox_left_gui, dominoes_bbox_top_gui, dominoes_bbox_right_gui,
      dominoes_bbox_bottom_gui;
  std::optional<double> dominoes_bbox_left, dominoes_bbox_top, dominoes_bbox_right,
      dominoes_bbox_bottom;
  // The last document applied, as received (before re-rooting): what S saves and a move replaces.
  nlohmann::json document;
  qv::Ref<Dominoes_camera> camera;
  // Every document applied, hand by hand: what the review replays and the history keeps.
  std::vector<history::HandRecord> handDocuments;

  void create() override;
  // A window of other proportions re-places the whole table before the frame is stepped.
  void beginStep() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;

  // Lays the table out for the window as it is now, as if it had opened at this size: the GUI
  // layer, the table area, the seats and buttons, the board, the hand strip and the camera, then
  // whatever else stands on the GUI layer (pop-ups, the boneyard panel, signs). The match state
  // and a drag in progress are kept.
  void relayTable();

  // Names of the match state's fields as the table reads them.
  rules::Rules rules() const { return state.rules; }
  bool spinner4() const { return state.spinner4; }
  bool boneyard() const { return state.boneyard; }
  // The id of the player whose turn it is, "" for none.
  std::string playerTurn() const { return std::string(state.playerTurnId()); }
  bool itsMyTurn() const { return !myUid.empty() && playerTurn() == myUid; }

  // Applies a game-state document. A document the checker refuses changes nothing: false and a log
  // line. Returns true once the table, the seats and the turn follow the document.
  bool Dominoes_recv(const nlohmann::json& doc);
  bool Dominoes_recv(std::string_view documentText);

  // Every move and pass of every seat comes here as a value: the rules build the next document,
  // which is saved (against the CPU) and applied at once through Dominoes_recv, where documents from
  // other players meet it. A refused move changes nothing: false and a log line.
  bool Dominoes_Move(const rules::Move& move);
  // A move given as texts (rules::Dominoes_readMove): tile "" (with key "") is a pass; on the empty
  // board the key is ignored.
  bool Dominoes_Move(std::string_view tile, std::string_view uid, std::string_view key);
  // The player of `uid` passes.
  bool Dominoes_pass(std::string_view uid);

  // The local player drew this tile from the boneyard: it joins the local hand (state and seat) and
  // counts in boneyardDraw. False when the tile cannot be drawn.
  bool Dominoes_drawLocal(rules::Tile tile);
  // What the local player can play now with its hand (the opening proposal on the empty board).
  rules::TileList Dominoes_localPlayable() const;

  // The seat entity of a player id, none when there is none.
  qv::Ref<Dominoes_player> seatOf(std::string_view uid) const;
  qv::Ref<Dominoes_player> localSeat() const { return seatOf(myUid); }

  // The table area as the pure layout takes it (room coordinates, the room centre).
  table::LayoutArea layoutArea() const;
  // The document of the current state (Dominoe_getGame), without "lastMove" and "timestamp".
  nlohmann::json currentDocument() const;
  // Whether the hand goes on: nobody has emptied or blocked it yet. While it does not, the table
  // shows the hand's end and no turn is being played.
  bool handInPlay() const;
  // Whether the table holds what `doc` holds: board, hands, points and turn.
  bool showsDocument(const nlohmann::json& doc) const;

  // The objective line under the table area: its translation key and its centre's GUI y.
  const char* objectiveKey() const;
  double objectiveY() const;

  // Development aids: S stores the current document in "match.dat", L restarts the match from it.
  void Dominoes_save();
  void Dominoes_load();

  // The rules' random numbers (deals, the boneyard's order).
  rules::RandomSource& random() { return random_; }

  // The table's view of the match.
  const rules::MatchState& tableState() const override { return state; }
  const std::string& tableLocalUid() const override { return myUid; }
  rules::RandomSource& tableRandom() override { return random_; }
  bool tableMove(const rules::Move& move) override { return Dominoes_Move(move); }
  bool tableDraw(rules::Tile tile) override { return Dominoes_drawLocal(tile); }
  qv::Rect tableArea() const override;
  double tableSeatsBottom() const override { return bottom_playersInfo; }

 private:
  void setTableArea();
  void placeButtons();
  void Dominoes_profiles(const rules::MatchState& next);
  void endOrNextTurn(const rules::EndCheck& end);
  void refitCamera();

  Game_randomSource random_;
  qv::Ref<RoomBack_gui> back_;
  qv::Ref<sound_gui> sound_;
};

// The controller of the current screen, none when there is none.
qv::Ref<Dominoes_controller> Dominoes_controller_get();

// Lays out the controller's board record (`state.match`, `spinner4`, its table area) through the
// table's board tiles and writes the controller's `origin_ins` / `origin_dominoe` and
// `spinner_ins` / `spinner_dominoe` (kept as they were without a spinner); the match state is only
// read: the rules re-rooted it when the document was received.
void Dominoes_toGame(Dominoes_controller& controller);

}  // namespace qv::game
