/*
 * Builds the text and emoji items once, then puts them back on the panel wherever it may have
 * moved: after the pop-up's step, after its end step and after a resize. A pressed item comes back
 * through choose(), which marks the panel for exit and sends the message; an outside press or the
 * back key marks the same exit without sending. Once exit_ is set the items take no more presses,
 * though they stay until the panel is destroyed.
 */
#include "game/online/online_chat_controller.h"

#include "engine/core/game.h"
#include "game/art/sound_art.h"
#include "game/online/online_chat_bubbles.h"
#include "game/online/online_chat_send.h"
#include "game/online/online_chat_texts.h"
#include "game/services/sound_adapter.h"

namespace qv::game {

namespace {

constexpr const char* kPanelPicture = "Spr_chat_panel";
// How far left of the layer the panel starts its slide, as every pop-up does.
constexpr double kOffscreenMargin = 100;

// Item offsets from the panel: text items from its top edge, emoji from its centre.
constexpr double kTextColumnStep = 140;
constexpr double kTextLeft = -210;
constexpr double kTextTop = 80;
constexpr double kTextRowStep = 80;
constexpr double kEmojiColumnStep = 80;
constexpr double kEmojiLeft = -240;
constexpr double kEmojiTop = 212;
constexpr double kEmojiRowStep = 80;

}  // namespace

void Online_Chat_controller::create() {
  Popup_system::create();
  panel_spr = game().canvas().findSprite(kPanelPicture);
  W = kWidth;
  H = kHeight;
  title_draw = false;
  text_draw = false;
  x = -panelNaturalWidth() - kOffscreenMargin;
  computeLines();
  setTimer(kGraceTimer, kOutsidePressGraceFrames);
  // The items are created at the panel's own position, so placeItems() has to follow to give each
  // one its cell.
  buildItems();
  placeItems();
}

void Online_Chat_controller::buildItems() {
  Game& g = game();
  const auto& texts = Online_Chat_texts();
  for (int b = 0; b < kTextRows; ++b) {
    for (int a = 0; a < kTextColumns; ++a) {
      Ref<Online_Chat_text> item = g.create<Online_Chat_text>(x, y);
      // Numbers run along the rows: column 1 of row 1 is 4 * 1 + 1 = 5, "Move!!" in the table of
      // texts. placeItems() gets the column and row back with % and /, so both must use the same
      // column count.
      item->index = kTextColumns * b + a;
      item->text = std::string(texts[static_cast<std::size_t>(item->index)]);
      item->owner = refAs<Online_Chat_controller>();
      list_texts.push_back(item);
    }
  }
  for (int b = 0; b < kEmojiRows; ++b) {
    for (int a = 0; a < kEmojiColumns; ++a) {
      Ref<Online_Chat_emoji> item = g.create<Online_Chat_emoji>(x, y);
      item->index = kEmojiColumns * b + a;
      item->owner = refAs<Online_Chat_controller>();
      list_emojis.push_back(item);
    }
  }
}

void Online_Chat_controller::placeItems() {
  const double top = y - H / 2;
  for (Ref<Online_Chat_text>& item : list_texts) {
    // An item can be gone before the panel is; its empty ref stays in the list and is passed over.
    if (!item) continue;
    const int a = item->index % kTextColumns;
    const int b = item->index / kTextColumns;
    // Text 5 has a = 1 and b = 1, so it stands at x + 140 - 210 = x - 70 and top + 80 + 80 = top +
    // 160.
    item->x = x + kTextColumnStep * a + kTextLeft;
    item->y = top + kTextTop + kTextRowStep * b;
  }
  for (Ref<Online_Chat_emoji>& item : list_emojis) {
    if (!item) continue;
    const int a = item->index % kEmojiColumns;
    const int b = item->index / kEmojiColumns;
    item->x = x + kEmojiColumnStep * a + kEmojiLeft;
    // Emoji 12 has a = 5 and b = 1: x + 400 - 240 = x + 160 and y + 80 + 212 = y + 292, within the
    // half height of 360.
    item->y = y + kEmojiRowStep * b + kEmojiTop;
  }
}

void Online_Chat_controller::timer(int slot) {
  if (slot == kGraceTimer) {
    closesOnOutsidePress_ = true;
    return;
  }
  Popup_system::timer(slot);
}

void Online_Chat_controller::step() {
  Popup_system::step();
  placeItems();
}

Rect Online_Chat_controller::panelBox() const { return {x - W / 2, y - H / 2, W, H}; }

void Online_Chat_controller::endStep() {
  const Input::Pointer& p = game().input().pointer();
  if (closesOnOutsidePress_ && acceptsPress() && p.pressed) {
    const Rect box = panelBox();
    const bool inside = p.guiX >= box.x && p.guiX <= box.x + box.w && p.guiY >= box.y && p.guiY <= box.y + box.h;
    if (!inside) {
      // Marked before Popup_system::endStep() runs below, so the base class sees the exit in this
      // same frame.
      exit_ = true;
      exit_option = kDismissed;
    }
  }
  Popup_system::endStep();
  // The slide of the exit is worked out here: the items keep up with it in the same frame.
  placeItems();
}

void Online_Chat_controller::guiResized(const GuiResize& resize) {
  Popup_system::guiResized(resize);
  placeItems();
}

bool Online_Chat_controller::takeBack() {
  if (acceptsPress()) {
    exit_ = true;
    exit_option = kDismissed;
  }
  return true;
}

void Online_Chat_controller::drawGui(Canvas& canvas) {
  if (paused) return;
  drawPanel(canvas);
}

void Online_Chat_controller::choose(const Online_Chat_element& item) {
  if (!acceptsPress()) return;
  Sound_Adapter_play(art::kSoundClick, kClickPriority, false);
  exit_ = true;
  exit_option = kDismissed;
  // Taken once, so the message sent and the sender's own bubble carry the same text.
  const std::string msg = item.message();
  Online_Chat_send(msg);
  Online_Chat_showOwn(msg);
}

void Online_Chat_controller::destroyed() {
  for (Ref<Online_Chat_text>& item : list_texts)
    if (item) item->destroy();
  for (Ref<Online_Chat_emoji>& item : list_emojis)
    if (item) item->destroy();
}

bool Online_Chat_isOpen() { return Game::current().world().exists<Online_Chat_controller>(); }

}  // namespace qv::game
