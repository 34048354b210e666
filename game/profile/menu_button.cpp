/*
 * Runs the main menu's picture buttons through one shared press and draw path. create() in each
 * kind picks a picture through usePicture(), which also scales it to the row's width; from then on
 * step() watches the pointer, plays the click and hands over to the kind's pressed(), while draw()
 * puts label() under the picture. A press ends in a pop-up, a web page or a change of screen.
 */
#include "game/profile/menu_button.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/sys/system.h"
#include "game/i18n/translator.h"
#include "game/profile/profile_files.h"
#include "game/services/sound_adapter.h"
#include "game/ui/fonts.h"
#include "game/ui/popup.h"
#include "game/ui/popup_ok.h"
#include "game/ui/screen_names.h"

namespace qv::game {
namespace {

constexpr double kLabelBelow = 24;

// Reads as empty for a setting that is not an array, an index past its end or an entry that is not
// text, so a half-filled list still gives a credits text.
std::string creditsName(const nlohmann::json& names, std::size_t index) {
  if (!names.is_array() || index >= names.size() || !names[index].is_string()) return "";
  return names[index].get<std::string>();
}

}  // namespace

void Menu_button::usePicture(SpriteId picture) {
  sprite = picture;
  const SpriteInfo* info = game().canvas().spriteInfo(picture);
  // One factor for both axes keeps the proportions: a picture 260 wide gets 130 / 260 = 0.5.
  // Without picture data or with a width of 0 the scale stays 1, which also avoids dividing by
  // zero.
  xscale = yscale = info && info->width > 0 ? kWidth / info->width : 1;
}

void Menu_button::step() {
  const Input::Pointer& p = game().input().pointer();
  // The pop-up test keeps a press on an open pop-up from also reaching a button beneath it.
  if (!p.pressed || Popup_isOn() || !containsPoint(p.roomX, p.roomY)) return;
  playClickSound();
  pressed();
}

void Menu_button::draw(Canvas& canvas) {
  Entity::draw(canvas);
  const std::string text = label();
  if (text.empty()) return;
  const Rect box = boundingBox();
  canvas.drawText(x, box.y + box.h + kLabelBelow, text, normalText(canvas));
}

std::string Menu_credits_text(const std::string& programmer, const std::string& artist) {
  return "Project Manager/Programer:\n" + programmer + "\n\nVizual Art:\n" + artist;
}

void Menu_credits::create() { usePicture(game().canvas().findSprite("Spr_button_credits")); }

std::string Menu_credits::label() const { return Trans("menu_credits"); }

void Menu_credits::pressed() { Menu_credits_open(game()); }

void Menu_credits_open(Game& game) {
  const nlohmann::json names = game.settings().value("credits_names", nlohmann::json::array());
  auto popup = game.create<Popup_ok>(0, 0);
  popup->H = Menu_credits::kPopupHeight;
  popup->title = "Credits";
  popup->text = Menu_credits_text(creditsName(names, 0), creditsName(names, 1));
}

void Menu_facebook::create() { usePicture(game().canvas().findSprite("Spr_button_social")); }

std::string Menu_facebook::label() const { return Trans("menu_social"); }

void Menu_facebook::pressed() {
  const std::string page = game().setting("social_url");
  // An empty setting stops the test before openAddress() is called; both failures end in the same
  // log line.
  if (page.empty() || !openAddress(page)) logLine("profile", "the social page could not be opened");
}

void Menu_history::create() { usePicture(game().canvas().findSprite("Spr_button_history")); }

std::string Menu_history::label() const { return Trans("history_title"); }

void Menu_history::pressed() { game().gotoScreen(screens::kHistory); }

void Menu_profile::create() {
  usePicture(Profile_avatarPicture(game().canvas(), Profile_avatar(game())));
  // Read once, so label() needs no file access on each draw; a nickname changed later shows when
  // the button is created again.
  nickname_ = Profile_shownNickname(Profile_nickname(game()));
}

void Menu_profile::pressed() { game().gotoScreen(screens::kProfile); }

}  // namespace qv::game
