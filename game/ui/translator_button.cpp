/*
 * Offers a choice of languages and applies the one pressed. The button opens the pop-up by itself
 * when no note of an earlier offer exists, and later on a press near it. The pop-up creates one
 * flag entity per row, keeps the flags in place as it moves, and destroys them when it goes. A
 * flag looks back through its popup handle to ignore presses while the pop-up is paused or
 * leaving.
 */
#include "game/ui/translator_button.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/ui/fonts.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/view_scaler.h"

namespace qv::game {
namespace {

// The order here is the order of the rows. The pop-up pairs entry i with flag i, so there must be
// no fewer entries than flags.
constexpr const char* kLanguages[] = {"en", "es", "ru"};
constexpr double kFallbackFlagW = 64;
constexpr double kFallbackFlagH = 42;
// The name stands left of its flag, this far from the flag's edge; the chosen one in gold.
constexpr double kNameGap = 28;
constexpr Colour kChosenName = Colour::rgb(246, 196, 74);

}  // namespace

Ref<Translator_Popup> Translator_openPopup() {
  return Game::current().create<Translator_Popup>(0, 0);
}

void Translator_button::create() {
  Game& g = game();
  if (g.files().exists(kLanguageAskedFile)) return;
  Translator_openPopup();
  // The note is written as soon as the offer is made, so closing the pop-up without choosing does
  // not bring it back. A failed save is just logged, and without the file the next create offers
  // again.
  if (!saveProtected(g.files(), kLanguageAskedFile, KeyValueMap{}, g.setting("file_key")))
    logLine("i18n", "could not note that the language was offered");
}

void Translator_button::step() {
  // Worked out anew in each step, so the button keeps to the corner when the view changes.
  x = ViewScaler_getLeft() + kInset;
  y = ViewScaler_getTop() + kInset;
  if (!Popup_isOn() && isPressedNear_room(x, y, kPressRadius)) Translator_openPopup();
}

void Translator_button::draw(Canvas& canvas) {
  TextStyle style = normalText(canvas);
  style.alpha = alpha;
  canvas.drawText(x, y, Translator_ISO_639(), style);
}

void Translator_Popup::create() {
  Popup_ok::create();
  title = Trans("idioms");
  for (std::size_t i = 0; i < flags.size(); ++i) {
    flags[i] = game().create<Translator_flag>(x, y);
    flags[i]->ISO_639 = kLanguages[i];
    flags[i]->popup = refAs<Translator_Popup>();
    flags[i]->depth = depth - 1;
    // Picks the picture from ISO_639, so the code must be set first.
    flags[i]->choosePicture();
  }
  placeFlags();
}

void Translator_Popup::step() {
  Popup_ok::step();
  // A flag can change the language while the pop-up is open, so the title is translated again.
  title = Trans("idioms");
  placeFlags();
}

void Translator_Popup::placeFlags() {
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (Translator_flag* f = flags[i].get()) {
      f->x = x + kFlagsRight;
      f->y = title_y + kFirstFlagBelowTitle + kFlagSpacing * static_cast<double>(i);
      f->visible = !paused;
    }
  }
}

void Translator_Popup::destroyed() {
  for (auto& f : flags)
    if (f) f->destroy();
}

std::string Translator_flag::countryOf(const std::string& code) {
  // Codes other than es and ru fall back to US, as nameOf falls back to English.
  return code == "es" ? "ES" : code == "ru" ? "RU" : "US";
}

std::string Translator_flag::nameOf(const std::string& code) {
  return code == "es" ? "Español" : code == "ru" ? "Русский" : "English";
}

void Translator_flag::create() { xscale = yscale = kScale; }

void Translator_flag::choosePicture() {
  sprite = Art_flag(game(), countryOf(ISO_639));
  if (sprite == kNoSprite)
    setBox(-kFallbackFlagW / 2, -kFallbackFlagH / 2, kFallbackFlagW / 2, kFallbackFlagH / 2);
}

void Translator_flag::step() {
  Translator_Popup* p = popup.get();
  if (!p || p->paused || p->exit_) return;
  if (isPressed_gui(*this)) Translator_setlanguage(ISO_639);
}

void Translator_flag::drawGui(Canvas& canvas) {
  // Flags alone leave a player to guess which language each one is and which one is on.
  TextStyle name = bigText(canvas, HAlign::Right, VAlign::Middle);
  name.colour = ISO_639 == Translator_ISO_639() ? kChosenName : colours::white;
  name.alpha = alpha;
  // The name is right-aligned and ends 28 left of the flag's box, so longer names grow to the
  // left.
  canvas.drawText(boundingBox().x - kNameGap, y, nameOf(ISO_639), name);
  if (sprite != kNoSprite) {
    canvas.drawSprite(sprite, 0, x, y, xscale, yscale, 0, colours::white, alpha);
    return;
  }
  // Without the flag picture: a light card with the language code.
  const Rect box = boundingBox();
  canvas.fillRect(box.x, box.y, box.x + box.w, box.y + box.h, Colour::rgb(236, 228, 204), alpha);
  TextStyle style = bigText(canvas);
  style.colour = colours::black;
  canvas.drawText(x, y, ISO_639, style);
}

}  // namespace qv::game
