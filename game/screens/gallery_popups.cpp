/*
 * Builds one gallery page for each dialog from a table of titles and opening functions. Dialogs
 * that differ only in title, text and height share the showSystemPopup template, while the others
 * have their own opener. Every page then gets the same clean-up and the standard duration.
 */
#include "game/screens/gallery_popups.h"

#include <functional>
#include <string>

#include "engine/core/game.h"
#include "game/i18n/translator.h"
#include "game/profile/menu_button.h"
#include "game/profile/need_update.h"
#include "game/screens/gallery_screen.h"
#include "game/ui/popup_ask.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_text_box.h"
#include "game/ui/popup_text_box_code.h"
#include "game/ui/popup_wait.h"

namespace qv::game {
namespace {

template <class Kind>
std::function<void(Game&)> showSystemPopup(std::string title, std::string text, double height) {
  // The strings are captured by value because the function runs long after the caller's arguments
  // are gone, and again each time the gallery comes round.
  return [title, text, height](Game& game) {
    auto popup = game.create<Kind>(0, 0);
    popup->title = title;
    popup->text = text;
    popup->H = height;
  };
}

// Clears by the common Popup type, so a dialog added to the table must be a Popup too, or it would
// stay up after the page turns.
void removePopups(Game& game) { game.world().destroyAll<Popup>(); }

}  // namespace

void Gallery_addPopupPages(Game& game) {
  struct Page {
    const char* title;
    std::function<void(Game&)> enter;
  };
  const Page pages[] = {
      {"Pop-up: OK", showSystemPopup<Popup_ok>("Connection lost",
                                               "The room could not be reached. Try again in a moment.", 700)},
      {"Pop-up: ask", showSystemPopup<Popup_ask>("Leave the match?",
                                                 "Your progress in this match will be lost.", 700)},
      {"Pop-up: wait", [](Game& g) { g.create<Popup_wait>(0, 0); }},
      {"Pop-up: text box", showSystemPopup<Popup_textBox>("Nickname", "Choose the name other players see.", 800)},
      {"Pop-up: room code", [](Game& g) {
         auto box = g.create<Popup_textBox_code>(0, 0);
         box->title = "Room code";
         box->placeholder = Trans("request_code");
         box->H = 800;
       }},
      {"Pop-up: credits", Menu_credits_open},
      {"Pop-up: update", [](Game& g) { g.create<needUpdate_popup>(0, 0); }},
  };
  for (const Page& page : pages) Gallery_addPage(game, {page.title, page.enter, removePopups, kGalleryPageFrames});
}

}  // namespace qv::game
