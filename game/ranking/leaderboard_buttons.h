#pragma once
// The leaderboard's own buttons, made by it one layer in front of it: the three period tabs,
// the worldwide / local switch and OK. Each takes a press inside its box on the GUI layer
// while its leaderboard is shown, and draws nothing while the leaderboard waits.

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/tween.h"

namespace qv::game {

class Leaderboard;

// The base of the three: the leaderboard it belongs to and when a press reaches it.
class Leaderboard_button : public qv::Entity {
 public:
  qv::Ref<Leaderboard> board;

  void endStep() override;

 protected:
  // Whether the leaderboard is on screen (not waiting, not gone).
  bool boardShown() const;
  virtual void press() = 0;
};

// A period tab: "WEEK", "MONTH" or "TOTAL".
class Leaderboard_period : public Leaderboard_button {
 public:
  static constexpr const char* kPicture = "Spr_leaderboard_tab";
  static constexpr double kFallbackWidth = 150;
  static constexpr double kLabelMargin = 16;

  std::string key;
  bool selected = false;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  // The tab's label key in the translations.
  std::string labelKey() const;

 protected:
  void press() override;
};

// Worldwide or the player's country ("GeoFile.dat"). It offers the other ranking: the country's
// code and flag while worldwide is shown, "Worldwide" while the local one is.
class Leaderboard_location : public Leaderboard_button {
 public:
  static constexpr const char* kPicture = "Spr_leaderboard_location";
  static constexpr double kFlagScale = 0.6;
  static constexpr double kFlagRight = 40;

  std::string country;  // "" without a country file
  bool local = false;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  // "" for the worldwide ranking, else the country code.
  std::string key() const { return local ? country : std::string(); }

 protected:
  void press() override;

 private:
  qv::SpriteId spr_flag_ = qv::kNoSprite;
};

// The free function Leaderboard_location (the open leaderboard's location key) shares the kind's
// name; code that names the kind as a type does so through this.
using LeaderboardLocationButton = class Leaderboard_location;

// Closes the leaderboard.
class Leaderboard_ok : public Leaderboard_button {
 public:
  static constexpr const char* kPicture = "Spr_button_ok";
  // Our OK picture is twice the size the pop-ups show it at: the pulse of 0.9 to 1 is taken of
  // this size.
  static constexpr double kBaseScale = 0.55;

  void create() override;
  void step() override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  void press() override;

 private:
  TweenClocks tween_;
};

}  // namespace qv::game
