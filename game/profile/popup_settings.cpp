/*
 * Asks for the player's age and has it confirmed, in a loop of two pop-ups. The first one owns
 * three separate entities, the age and its arrows, and moves them along with its panel. When it
 * goes it removes them and creates the confirmation, which reads the age back from the profile
 * file; NO there creates the first pop-up again.
 */
#include "game/profile/popup_settings.h"

#include <string>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/profile_files.h"
#include "game/profile/settings_age.h"
#include "game/ui/fonts.h"

namespace qv::game {

void Popup_Settings::create() {
  Popup_ok::create();
  H = kHeight;
  title = Trans("Your Age?");
  text.clear();
  text_draw = false;
  Profile_addSettingsDefaults(game());
  age = game().create<Settings_age>(x, y - kAgeAbove);
  less = game().create<Settings_age_less>(x - kArrowSide, y - kAgeAbove);
  add = game().create<Settings_age_add>(x + kArrowSide, y - kAgeAbove);
  // The arrows get the age entity and this pop-up by reference, so both must exist before this
  // point.
  less->age = add->age = age;
  less->owner = add->owner = refAs<Popup>();
}

// Keeps the age and arrows at fixed offsets from the panel and hides them while the pop-up is
// paused. A reference whose entity is gone is skipped.
void Popup_Settings::placeAgeEntities() {
  const double ageY = y - kAgeAbove;
  const auto place = [&](Entity* e, double dx) {
    if (!e) return;
    e->x = x + dx;
    e->y = ageY;
    e->visible = !paused;
  };
  place(age.get(), 0);
  place(less.get(), -kArrowSide);
  place(add.get(), kArrowSide);
}

void Popup_Settings::step() {
  Popup_ok::step();
  placeAgeEntities();
}

void Popup_Settings::signal(int number) {
  if (number == kConfirmed) Profile_addSettingsDefaults(game());
  Popup_ok::signal(number);
}

void Popup_Settings::onGoing() {
  // The three are entities of their own and would stay on the screen after the pop-up if they were
  // not destroyed here.
  for (Entity* e : {age.as<Entity>().get(), less.as<Entity>().get(), add.as<Entity>().get()})
    if (e) e->destroy();
  game().create<Popup_Settings_confimation>(0, 0);
}

void Popup_Settings_confimation::create() {
  Popup_ask::create();
  H = kHeight;
  title.clear();
  title_draw = false;
  text_draw = false;
  // Read once as the pop-up opens, so drawing needs no file access.
  shownAge = Profile_age(game());
}

void Popup_Settings_confimation::signal(int number) {
  if (number == kDeclined) game().create<Popup_Settings>(0, 0);
  Popup_ask::signal(number);
}

void Popup_Settings_confimation::drawGui(Canvas& canvas) {
  Popup_ask::drawGui(canvas);
  if (paused) return;
  TextStyle big = bigText(canvas);
  TextStyle age = big;
  // Multiplies the large style's own scale, so the age stays twice the size of the question
  // whatever that scale is.
  age.xscale = age.yscale = big.xscale * kAgeScale;
  canvas.drawText(x, y - kAgeAbove, std::to_string(shownAge), age);
  canvas.drawText(x, y - kQuestionAbove, Trans("ask_age"), big);
  TextStyle normal = normalText(canvas);
  normal.wrapWidth = W - 100;
  canvas.drawText(x, y, Trans("age_text"), normal);
}

}  // namespace qv::game
