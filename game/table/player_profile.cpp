/*
 * Draws a player badge in layers: nickname first, then the photo, the ring over it and the flag on
 * top. create() looks up the ring sprite and the font and sets the box from the ring's size and
 * origin. drawBadge() places the photo, the flag and the nickname by boundingBox(), so a moved or
 * scaled badge keeps its parts together. The room badge and the GUI badge share drawBadge() and
 * differ in the draw event that calls it.
 */
#include "game/table/player_profile.h"

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/table/table_pictures.h"
#include "game/ui/fonts.h"

namespace qv::game {

void PlayerProfile::create() {
  const Canvas& canvas = game().canvas();
  badge_spr = canvas.findSprite(table_pictures::kRing);
  font = normalText(canvas).font;
  const SpriteInfo* ring = canvas.spriteInfo(badge_spr);
  // Without ring data the box is 220 by 220 around the position: setBox gets (-110, -110, 110,
  // 110).
  const double bw = ring ? ring->width : 220;
  const double bh = ring ? ring->height : 220;
  const double ox = ring ? ring->originX : bw / 2;
  const double oy = ring ? ring->originY : bh / 2;
  setBox(-ox, -oy, bw - ox, bh - oy);
}

std::string PlayerProfile::shownName() const {
  if (draw_nickname_me && uid == myUid) return Trans("you");
  return nickname;
}

void PlayerProfile::drawBadge(Canvas& canvas) const {
  const Rect box = boundingBox();
  const double scale = xscale;
  if (draw_nickname) {
    TextStyle style;
    style.font = font;
    style.alpha = alpha;
    double tx = x;
    double ty = y;
    // The gaps are not multiplied by the scale, so the nickname keeps the same distance from a
    // badge of any size.
    switch (draw_dir) {
      case kLeft:
        tx = box.x - kNicknameGap;
        ty = box.y + kNicknameDrop;
        style.halign = HAlign::Right;
        break;
      case kAbove:
        ty = box.y - kNicknameGap;
        style.halign = HAlign::Center;
        style.valign = VAlign::Middle;
        break;
      case kRight:
        tx = box.x + box.w + kNicknameGap;
        ty = box.y + kNicknameDrop;
        break;
      default:
        ty = box.y + box.h + kNicknameGap;
        style.halign = HAlign::Center;
        style.valign = VAlign::Middle;
        break;
    }
    canvas.drawText(tx, ty, shownName(), style);
  }
  if (sprite_ok && draw_photo && sprite != kNoSprite) {
    // Taken off on both sides: at scale 0.6 the inset is 18, so a box 132 wide leaves a photo 96
    // wide.
    const double inset = kPhotoInset * scale;
    canvas.drawSpriteStretched(sprite, 0, box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset,
                               colours::white, alpha);
  }
  if (badge_spr != kNoSprite) {
    canvas.drawSprite(badge_spr, 0, x, y, xscale, yscale, 0, colour, alpha);
  }
  if (spr_flag != kNoSprite) {
    canvas.drawSprite(spr_flag, 0, box.x + box.w - kFlagInset * scale, box.y + kFlagInset * scale,
                      kFlagScale * scale, kFlagScale * scale, 0, colours::white, 1);
  }
}

void PlayerProfile::draw(Canvas& canvas) { drawBadge(canvas); }

void PlayerProfile_gui::drawGui(Canvas& canvas) { drawBadge(canvas); }

}  // namespace qv::game
