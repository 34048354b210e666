#pragma once
// The chat bubbles: fly-out signs that leave the sender's seat towards the upper middle of the
// table, grow there for a second, go back shrinking for two and fade. Game_text writes its text in
// the bubble font, which each text bubble makes for itself and frees when it goes; Game_emoji
// shows the emoji picture whose frame is the emoji's number.

#include <string>

#include "game/table/game_vizual_feature.h"

namespace qv::game {

// Where a chat bubble flies to: the middle of the GUI layer across, a quarter of it down.
void Online_Chat_aimBubble(Game_vizual_feature& bubble);

class Game_text : public Game_vizual_feature {
 public:
  static constexpr double kTextScale = 0.15;
  // The glyph strip's letters are drawn at twice the bubble's scale, one pixel apart.
  static constexpr double kFontScale = 2;
  static constexpr int kGlyphSpacing = 1;

  // The message as sent; only the characters of the bubble font are drawn.
  std::string text;

  void create() override;
  void destroyed() override;
  void drawGui(qv::Canvas& canvas) override;

  qv::FontId font() const { return font_; }

 private:
  qv::FontId font_ = qv::kNoFont;
};

class Game_emoji : public Game_vizual_feature {
 public:
  static constexpr double kEmojiScale = 0.5;

  void create() override;
};

}  // namespace qv::game
