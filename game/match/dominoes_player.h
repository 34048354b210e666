#pragma once
// The seats of a match: one per player, on the player badge. The seat whose turn it is gets signal
// kYourTurn from the controller and acts in its own way.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/rules/match_state.h"
#include "game/rules/tile_list.h"
#include "game/table/player_profile.h"
#include "game/ui/tween.h"

namespace qv::game {

class Dominoes_controller;

class Dominoes_player : public PlayerProfile_gui {
 public:
  static constexpr int kYourTurn = 0;
  static constexpr double kBaseScale = 0.6;
  static constexpr double kPulse = 0.1;
  static constexpr double kPulseSpeed = 0.3;
  // Beside the picture: a small tile back and the count of tiles in hand ("×7"); under it the
  // score under All Fives, from the same edge; beyond both the column of the seat's signs.
  static constexpr double kRowGap = 20;
  static constexpr double kCountTileScale = 0.16;
  static constexpr double kCountTextGap = 8;
  static constexpr double kPointsBelowRow = 46;
  static constexpr double kPointsScale = 0.5;
  static constexpr double kSignsGap = 20;
  // The widest sign that stands in the column (the fives sign), so that none reaches the block.
  static constexpr double kSignHalfWidth = 60;
  // A first turn waits for the start sign.
  static constexpr int kFirstTurnFrames = 45;

  int turn = 0;
  rules::TileList hand_list;
  int points = 0;
  bool itsMyTurn = false;
  double scale = kBaseScale;
  rules::Rules rules = rules::Rules::Draw;

  void create() override;
  void step() override;
  void timer(int slot) override;
  void signal(int number) override;
  void drawGui(qv::Canvas& canvas) override;

  // The turn started by kYourTurn is waiting for its timer.
  bool turnPending() const { return timerActive(kTurnTimer); }
  // Lets a pending turn wait for the start sign instead.
  void delayFirstTurn();

  // Where the tile count and the score are drawn, on the GUI layer.
  qv::Rect handCountBox() const;
  qv::Rect pointsBox() const;
  // "×7" for seven tiles in hand.
  std::string handCountText() const;
  // The GUI x of the column where the seat's signs stand (at the seat's y): beside the picture,
  // beyond its nickname, count and score, inside the GUI layer.
  double signsX() const;
  // The badge's picture edge on the side of the nickname.
  double pictureEdgeOnRowSide() const;

 protected:
  static constexpr int kTurnTimer = 0;
  static constexpr int kProfileTimer = 1;

  // How long the seat waits before acting on its turn; 0 for a seat that waits for someone else.
  virtual int turnFrames() const { return 0; }
  virtual void playTurn() {}
  // The nickname and picture, one frame after creation.
  virtual void loadProfile() {}
  // The controller of the screen; the seat lives on the controller's screen only.
  Dominoes_controller* controller() const;

 private:
  void drawHandCount(qv::Canvas& canvas) const;
  void drawPoints(qv::Canvas& canvas) const;
  // +1 when the count runs right of the picture, -1 when it runs left.
  double rowOutward() const { return draw_dir == kLeft ? -1 : 1; }
  double rowFirstX() const;
  qv::TextStyle countStyle() const;
  qv::TextStyle pointsStyle() const;
  // The box of a text drawn from the count's edge at height `atY`.
  qv::Rect outwardTextBox(const std::string& text, const qv::TextStyle& style, double fromX, double atY) const;

  TweenClocks tween;
  qv::SpriteId tileBody = qv::kNoSprite;
  // The count's tile on the GUI layer: upright, its picture's height across.
  double countTileAcross = 20;
  double countTileAlong = 40;
  qv::FontId pointsFont = qv::kNoFont;
};

// A computer seat: plays its turn 2 seconds after it starts, drawing from the boneyard first when it
// must, choosing as the rules' CPU does.
class Dominoes_player_cpu : public Dominoes_player {
 public:
  static constexpr int kPlayBest = 1;
  static constexpr int kPass = 2;
  static constexpr int kTurnFrames = 60;

  void signal(int number) override;

 protected:
  int turnFrames() const override { return kTurnFrames; }
  void playTurn() override;
  void loadProfile() override;
};

// The local player against the CPU: its turn lights the playable hand tiles, or opens the boneyard,
// or passes when nothing can be played and nothing drawn.
class Dominoes_player_you : public Dominoes_player {
 public:
  static constexpr int kTurnFrames = 10;

 protected:
  int turnFrames() const override { return kTurnFrames; }
  void playTurn() override;
  void loadProfile() override;
};

// The presence bar of an online seat: the online side sets `timestamp` (the player's latest
// presence time) and `timestamp_ref` (the freshest of all players') from the game node; the bar
// empties as the player's silence nears the drop limit.
class Dominoes_player_online {
 public:
  static constexpr double kBarBelow = 30;
  static constexpr double kBarGap = 4;
  static constexpr double kBarLimitMs = 20000;

  virtual ~Dominoes_player_online() = default;
  double timestamp = 0;
  double timestamp_ref = 0;
  bool timestampKnown = false;

 protected:
  // Draws the bar from the picture's edge on the nickname's side, then advances the reference
  // by one frame.
  void drawOnlineBar(qv::Canvas& canvas, const Dominoes_player& seat, double edgeX);
};

// The local player of an online match: as the local seat, with the presence bar.
class Dominoes_player_online_you : public Dominoes_player_you, public Dominoes_player_online {
 public:
  void drawGui(qv::Canvas& canvas) override;
};

// Another player of an online match: its nickname and picture come from its public record, and
// its turn waits for its document, which comes through the online side.
class Dominoes_player_online_other : public Dominoes_player, public Dominoes_player_online {
 public:
  qv::RequestId read_request = qv::kNoRequest;
  qv::RequestId photo_request = qv::kNoRequest;

  void async(const qv::AsyncEvent& event) override;
  void drawGui(qv::Canvas& canvas) override;
  void destroyed() override;

 protected:
  void loadProfile() override;

 private:
  void takeRecord(const nlohmann::json& record);
  void takePhoto(const qv::AsyncEvent& event);
  bool photoFromNet_ = false;
};

enum class SeatKind { Cpu, You, OnlineYou, OnlineOther };
// The kind of seat for a player id: "CPU_" ids are computer seats, the local id is the local seat
// (its online form in an online match), any other id another online player.
SeatKind Dominoes_seatKind(std::string_view uid, std::string_view myUid, bool online);

// The CPU seat's nickname key and picture for "CPU_1", "CPU_2", "CPU_3".
const char* Dominoes_cpuNicknameKey(std::string_view uid);
const char* Dominoes_cpuPicture(std::string_view uid);

}  // namespace qv::game
