#include <algorithm>
#include <string>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/online/online_game_return.h"
#include "game/profile/menu_button.h"
#include "game/profile/menu_online.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/sound_switch.h"
#include "game/ui/translator_button.h"
#include "game/ui/view_scaler.h"
#include "game/vscpu/menu_vscpu.h"
#include "game/vscpu/stage_ladder.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {
namespace {

// From the top: the title, the two ways to play, the ladders against the CPU, and a row with the
// profile, the match history, the credits and the social page. Language and sound sit in the top corners.
constexpr double kTitleY = 210;
constexpr double kVsCpuY = 530;
constexpr double kOnlineY = 720;
constexpr double kLaddersY = 935;
constexpr double kBottomRowY = 1145;
constexpr double kBottomRowStep = 165;
// The sound switch keeps to the top-right corner of the visible area, as the language button
// keeps to the top-left one, whatever the window's shape.
constexpr double kSoundInset = 45;
constexpr double kLanguageDiscRadius = 26;

constexpr double kWordY = 365;
constexpr double kWordScale = 0.8;

// The title: the word mark and, under it, "Dominoes" in the chosen language.
class MainMenu_title : public qv::Entity {
 public:
  void create() override {
    sprite = game().canvas().findSprite("Spr_title_logo");
    word_ = game().canvas().findSprite("Spr_title_dominoes");
    depth = -1;
  }
  void draw(Canvas& canvas) override {
    Entity::draw(canvas);
    canvas.drawSprite(word_, Translator_index(), x, kWordY, kWordScale, kWordScale);
  }

 private:
  SpriteId word_ = kNoSprite;
};

// How far the player has come on each ladder against the CPU: the rules' picture, name and
// stages won, one card per rule set.
class MainMenu_ladders : public qv::Entity {
 public:
  static constexpr double kCardW = 200;
  static constexpr double kCardH = 230;
  static constexpr double kCardStep = 220;
  static constexpr double kPictureY = -50;
  static constexpr double kPictureScale = 0.45;
  static constexpr double kNameY = 45;
  static constexpr double kNameScale = 0.45;
  static constexpr double kCountY = 90;

  void create() override {
    const Canvas& canvas = game().canvas();
    picture_ = canvas.findSprite("Spr_rules");
    name_ = canvas.findSprite("Spr_lettering_rules");
    for (int r = 0; r < kRuleSets; ++r) won_[r] = vsCPU_highestWon(r);
  }
  void draw(Canvas& canvas) override {
    for (int r = 0; r < kRuleSets; ++r) {
      const double cx = x + kCardStep * (r - 1);
      canvas.fillRect(cx - kCardW / 2, y - kCardH / 2, cx + kCardW / 2, y + kCardH / 2, colours::black, 0.18);
      canvas.drawSprite(picture_, r, cx, y + kPictureY, kPictureScale, kPictureScale);
      canvas.drawSprite(name_, r + kRuleSets * Translator_index(), cx, y + kNameY, kNameScale, kNameScale);
      canvas.drawText(cx, y + kCountY, std::to_string(std::min(won_[r], kStageCount)) + " / " + std::to_string(kStageCount),
                      normalText(canvas));
    }
  }

 private:
  static constexpr int kRuleSets = 3;
  SpriteId picture_ = kNoSprite;
  SpriteId name_ = kNoSprite;
  int won_[kRuleSets] = {};
};

class MainMenu_sound : public sound_gui {
 public:
  void beginStep() override {
    x = X_toGUI(ViewScaler_getRight() - kSoundInset);
    y = Y_toGUI(ViewScaler_getTop() + kSoundInset);
  }
};

// The language button on a dark disc, so the code reads as a button.
class MainMenu_language : public Translator_button {
 public:
  void draw(Canvas& canvas) override {
    canvas.fillCircle(x, y, kLanguageDiscRadius, colours::black, 0.3);
    Translator_button::draw(canvas);
  }
};

void build(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<MainMenu_title>(cx, kTitleY);
  game.create<Menu_vsCPU>(cx, kVsCpuY);
  game.create<Menu_online>(cx, kOnlineY);
  game.create<MainMenu_ladders>(cx, kLaddersY);
  game.create<Menu_profile>(cx - 1.5 * kBottomRowStep, kBottomRowY);
  game.create<Menu_history>(cx - 0.5 * kBottomRowStep, kBottomRowY);
  game.create<Menu_credits>(cx + 0.5 * kBottomRowStep, kBottomRowY);
  game.create<Menu_facebook>(cx + 1.5 * kBottomRowStep, kBottomRowY);
  game.create<MainMenu_language>(0, 0);
  game.create<MainMenu_sound>(0, 0);
  game.create<OnlineGame_return>(0, 0);
}

}  // namespace

void addMainMenuScreen(Game& game) {
  game.addScreen({screens::kMainMenu, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
