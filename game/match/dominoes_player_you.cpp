/*
 * Gives the local seat its profile and starts its turn. A turn shows the your-turn sign and lights
 * the playable tiles, then waits for the player's input. With nothing to play it opens the
 * boneyard panel, or passes at once when there is no boneyard.
 */
#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/dominoes_controller.h"
#include "game/match/dominoes_player.h"
#include "game/table/dominoe_boneyard.h"
#include "game/table/dominoes_hand.h"
#include "game/profile/profile_files.h"
#include "game/match/game_vizual_inout.h"

namespace qv::game {
namespace {

// The player's own photo when there is one, else the default avatar the profile names, else the
// first default avatar.
SpriteId localPicture(Game& g) {
  Canvas& canvas = g.canvas();
  if (auto path = g.files().pathOf(profile_files::kOwnPicture); path && g.files().exists(profile_files::kOwnPicture)) {
    SpriteId own = canvas.findSprite(profile_files::kOwnPicture);
    // Added under the same name that findSprite looks up, so later calls reuse the sprite. If the
    // file gives no sprite, the avatar below is used.
    if (own == kNoSprite) own = canvas.addSpriteFromFile(profile_files::kOwnPicture, path->string(), 1, 0, 0);
    if (own != kNoSprite) return own;
  }
  return Profile_avatarPicture(canvas, Profile_avatar(g));
}

}  // namespace

void Dominoes_player_you::loadProfile() {
  Game& g = game();
  nickname = Trans("you");
  if (const auto country = Profile_country(g)) spr_flag = Art_flag(g, *country);
  sprite = localPicture(g);
  sprite_ok = sprite != kNoSprite;
}

void Dominoes_player_you::playTurn() {
  Dominoes_controller* c = controller();
  if (!c) return;
  game().create<Game_yourTurn>(0, 0);
  const rules::TileList playable = c->Dominoes_localPlayable();
  // Called with an empty list too, before the choice between drawing and passing.
  Dominoes_hand_showPlayable(playable);
  if (!playable.empty()) return;
  if (c->boneyard()) {
    game().create<Dominoe_Boneyard>(0, 0);
  } else {
    c->Dominoes_pass(uid);
  }
}

}  // namespace qv::game
