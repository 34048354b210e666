#pragma once
// The chat panel: a pop-up over the table, on the chat background picture, with the 24 quick texts
// in six rows of four and the 14 emoji in two rows of seven. A press on an item sends its message
// and closes the panel; a press outside the panel closes it, once it has been open for 10 frames
// (the press that opened it must not close it again).

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/online/online_chat_element.h"
#include "game/ui/popup_system.h"

namespace qv::game {

class Online_Chat_controller : public Popup_system {
 public:
  static constexpr double kWidth = 600;
  static constexpr double kHeight = 720;
  static constexpr int kTextColumns = 4;
  static constexpr int kTextRows = 6;
  static constexpr int kEmojiColumns = 7;
  static constexpr int kEmojiRows = 2;
  static constexpr int kOutsidePressGraceFrames = 10;

  std::vector<qv::Ref<Online_Chat_text>> list_texts;
  std::vector<qv::Ref<Online_Chat_emoji>> list_emojis;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void endStep() override;
  void drawGui(qv::Canvas& canvas) override;
  void guiResized(const GuiResize& resize) override;
  // The back key closes the panel without a choice, and never leaves the table behind it.
  bool takeBack() override;

  // The player pressed this item: the click, the panel closes, the message goes out, and the
  // sender's own bubble shows at once at the local seat, if the screen has one.
  void choose(const Online_Chat_element& item);

  // The panel's box on the GUI layer.
  qv::Rect panelBox() const;

 // Its items go with it, however it goes.
  void destroyed() override;

 private:
  static constexpr int kGraceTimer = kFirstFreeTimer;

  void buildItems();
  void placeItems();
  bool closesOnOutsidePress_ = false;
};

// Whether a chat panel is open on the current screen.
bool Online_Chat_isOpen();

}  // namespace qv::game
