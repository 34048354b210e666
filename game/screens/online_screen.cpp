#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/ui/fonts.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kLetteringY = 230;
constexpr double kPictureY = 500;
constexpr double kPictureScale = 1.4;
constexpr double kTextY = 860;
constexpr double kTextWidth = 600;
constexpr double kBackY = 60;

// Says that the online rooms are on their way, under the online lettering and the antenna.
class Online_comingSoon : public qv::Entity {
 public:
  void create() override {
    lettering_ = game().canvas().findSprite("Spr_lettering_online");
    antenna_ = game().canvas().findSprite("Spr_antenna");
  }
  void draw(Canvas& canvas) override {
    canvas.drawSprite(lettering_, Translator_index(), x, kLetteringY, kBigFontScale, kBigFontScale);
    canvas.drawSprite(antenna_, 0, x, kPictureY, kPictureScale, kPictureScale);
    TextStyle style = bigText(canvas);
    // The wrap width counts unscaled glyphs.
    style.wrapWidth = kTextWidth / style.xscale;
    style.lineSpacing = 1.3 * kFontPointSize * kBigFontScale;
    canvas.drawText(x, kTextY, Trans("online_rooms_coming"), style);
  }

 private:
  SpriteId lettering_ = kNoSprite;
  SpriteId antenna_ = kNoSprite;
};

void build(Game& game) {
  Screen_menuBackdrop(game);
  game.create<Online_comingSoon>(screens::kDesignWidth / 2.0, 0);
  game.create<RoomBack>(0, kBackY)->room_ = screens::kMainMenu;
}

}  // namespace

void addOnlineScreen(Game& game) {
  game.addScreen({screens::kOnline, screens::kDesignWidth, screens::kDesignHeight, build});
}

}  // namespace qv::game
