#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/screens/client_screens.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/menu_vscpu.h"

namespace qv::game {
namespace {

// The places below are kept for the buttons that come with online play and the profile: the
// online button under this one, credits and the social page in the bottom corners.
constexpr double kTitleY = 300;
constexpr double kVsCpuY = 640;

constexpr double kWordY = 470;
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

void build(Game& game) {
  Screen_menuBackdrop(game);
  const double cx = screens::kDesignWidth / 2.0;
  game.create<MainMenu_title>(cx, kTitleY);
  game.create<Menu_vsCPU>(cx, kVsCpuY);
}

}  // namespace

void addMainMenuScreen(Game& game) {
  game.addScreen({screens::kMainMenu, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
