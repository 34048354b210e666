#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoes_hand.h"
#include "game/match/game_vizual_inout.h"

namespace qv::game {
namespace {

constexpr const char* kGeoFile = "GeoFile.dat";
constexpr const char* kProfileFile = "myProfile.data";
constexpr const char* kOwnPicture = "my_pic.png";
constexpr const char* kDefaultPicture = "Spr_profile_1";

// The player's own photo when there is one, else the default avatar the profile names, else the
// first default avatar.
SpriteId localPicture(Game& g) {
  Canvas& canvas = g.canvas();
  if (auto path = g.files().pathOf(kOwnPicture); path && g.files().exists(kOwnPicture)) {
    SpriteId own = canvas.findSprite(kOwnPicture);
    if (own == kNoSprite) own = canvas.addSpriteFromFile(kOwnPicture, path->string(), 1, 0, 0);
    if (own != kNoSprite) return own;
  }
  if (auto profile = loadProtected(g.files(), kProfileFile, g.setting("file_key"))) {
    const std::string photo = profile->text("photo");
    if (photo.rfind("Spr_profile_", 0) == 0) {
      if (SpriteId avatar = canvas.findSprite(photo); avatar != kNoSprite) return avatar;
    }
  }
  return canvas.findSprite(kDefaultPicture);
}

}  // namespace

void Dominoes_player_you::loadProfile() {
  Game& g = game();
  nickname = Trans("you");
  if (auto geo = loadProtected(g.files(), kGeoFile, g.setting("file_key"))) spr_flag = Art_flag(g, geo->text("country"));
  sprite = localPicture(g);
  sprite_ok = sprite != kNoSprite;
}

void Dominoes_player_you::playTurn() {
  Dominoes_controller* c = controller();
  if (!c) return;
  game().create<Game_yourTurn>(0, 0);
  const rules::TileList playable = c->Dominoes_localPlayable();
  Dominoes_hand_showPlayable(playable);
  if (!playable.empty()) return;
  if (c->boneyard()) {
    game().create<Dominoe_Boneyard>(0, 0);
  } else {
    c->Dominoes_pass(uid);
  }
}

}  // namespace qv::game
