/*
 * Sets up and draws the two kinds of chat bubble, which share their flight and differ in scale and
 * content. Each sets startScale before the base create() runs and picks its target afterwards. A
 * text bubble also makes a font, which it must delete when it goes.
 */
#include "game/online/game_chat_bubble.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/online/bubble_font_text.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

constexpr const char* kBubbleGlyphs = "Spr_glyphs_bubble";
constexpr const char* kBubbleFontName = "Font_Game_text";
constexpr const char* kEmojiPicture = "Spr_emoji";

}  // namespace

void Online_Chat_aimBubble(Game_vizual_feature& bubble) {
  const Canvas& canvas = bubble.game().canvas();
  // On a GUI layer of 1280 by 720 the target is (640, 180).
  bubble.centreX = canvas.guiWidth() / 2;
  bubble.centreY = canvas.guiHeight() / 4;
}

void Game_text::create() {
  startScale = kTextScale;
  Game_vizual_feature::create();
  Online_Chat_aimBubble(*this);
  Canvas& canvas = game().canvas();
  const SpriteId glyphs = canvas.findSprite(kBubbleGlyphs);
  // font_ stays kNoFont here, which makes drawGui() use the normal font and destroyed() delete
  // nothing.
  if (glyphs == kNoSprite) {
    logLine("chat", "the bubble-font picture is missing: chat texts are written in the normal font");
    return;
  }
  font_ = canvas.addSpriteFont(kBubbleFontName, glyphs, kBubbleFontCharacters, true, kGlyphSpacing);
}

void Game_text::destroyed() {
  // Only the font made by this bubble is deleted, never the shared one drawGui() may fall back on.
  if (font_ != kNoFont) game().canvas().deleteFont(font_);
  font_ = kNoFont;
}

void Game_text::drawGui(Canvas& canvas) {
  TextStyle style;
  style.font = font_ != kNoFont ? font_ : canvas.findFont(kBigFontName);
  style.halign = HAlign::Center;
  style.valign = VAlign::Middle;
  style.alpha = alpha;
  // The letters follow the bubble's size: at an xscale of 0.15 they are drawn at 0.3 both ways.
  style.xscale = style.yscale = kFontScale * xscale;
  canvas.drawText(x, y, Bubble_font_text(text), style);
}

void Game_emoji::create() {
  startScale = kEmojiScale;
  Game_vizual_feature::create();
  Online_Chat_aimBubble(*this);
  sprite = game().canvas().findSprite(kEmojiPicture);
}

}  // namespace qv::game
