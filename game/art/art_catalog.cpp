/*
 * Builds the list of the kit's built-in pictures and the list of its text fonts. The picture list
 * joins three sources: rows written out here, one row for each entry of letteringTable() and one
 * for each entry of glyphFontTable(), so a new lettering or glyph font appears in it without an
 * edit here. Both lists are built on first use and then shared unchanged. Registration compares
 * the painted names with the picture list and takes font names and sizes from the font list.
 */
#include "game/art/art_catalog.h"

#include "game/art/glyph_strips.h"
#include "game/art/lettering.h"

namespace qv::art {
namespace {

std::vector<ArtEntry> buildTable() {
  using G = ArtGroup;
  // Each row gives name, group, frame count and use, in the order of ArtEntry's fields. The frame
  // count has to equal that of the registered sprite, which the kit test compares row by row. The
  // first row has a second job: Art_registerAll looks for its name to tell whether the kit is
  // already registered, so it must be a picture that really gets registered.
  std::vector<ArtEntry> t = {
      {"Spr_tile_body", G::Table, 1, "tile body under the face; drawn flat at angle 0 and 180, at -90 for 90 and 270"},
      {"Spr_tile_white", G::Table, 1, "white tile: its width W sizes the board layout, its height the hand strip's step; the dragged tile"},
      {"Spr_tile_face", G::Table, 28, "tile faces; frame = canonical position of the tile (\"00\" 0 ... \"66\" 27)"},
      {"Spr_tile_pips_black", G::Table, 28, "black pips over the white tile while a tile is dragged; frame as the faces"},
      {"Spr_tile_glow", G::Table, 1, "gold halo under a whole tile: an open double or lone tile, a playable hand tile"},
      {"Spr_tile_half_glow", G::Table, 1, "gold halo under the open half of an end tile"},
      {"Spr_start_marker", G::Table, 1, "start marker on the empty board"},
      {"Spr_boneyard", G::Table, 1, "boneyard panel"},
      {"Spr_boneyard_bone", G::Table, 1, "face-down boneyard tile (bones show frame 0)"},
      {"Spr_background", G::Table, 1, "felt background stretched over the view; origin top-left"},
      {"Spr_popup_panel", G::Panels, 1, "pop-up panel, 635 wide, stretched to W x H"},
      {"Spr_popup_points", G::Panels, 1, "points pop-up panel, stretched to 600 x 600"},
      {"Spr_chat_panel", G::Panels, 1, "chat panel background"},
      {"Spr_text_field", G::Panels, 1, "room-code field, stretched to 400 x 125"},
      {"Spr_scroll_zone", G::Panels, 1, "area behind a pop-up's scroll list (491 x 345)"},
      {"Spr_leaderboard_row", G::Panels, 2, "ranking row, origin left middle; 0 plain, 1 the player's own row"},
      {"Spr_leaderboard_separator", G::Panels, 1, "gap in the ranking places, origin left middle"},
      {"Spr_daily_row", G::Panels, 2, "daily reward row, origin left middle; 0 plain, 1 today"},
      {"Spr_leaderboard_tab", G::Panels, 3, "period tabs: 0 week, 1 month, 2 all time (label drawn over it)"},
      {"Spr_leaderboard_location", G::Panels, 1, "worldwide / local switch (black text or flag over it)"},
      {"Spr_room_entry", G::Panels, 1, "one room of the room list, origin top-left"},
      {"Spr_button_ok", G::Buttons, 1, "OK button"},
      {"Spr_button_no", G::Buttons, 1, "NO button"},
      {"Spr_button_paste", G::Buttons, 1, "paste button of the room-code box"},
      {"Spr_button_vsCPU", G::Buttons, 1, "main menu: play against the CPU (lettering drawn over it)"},
      {"Spr_button_online", G::Buttons, 1, "main menu: online play (lettering drawn over it)"},
      {"Spr_button_createRoom", G::Buttons, 1, "online screen: create a room (lettering drawn over it)"},
      {"Spr_button_search", G::Buttons, 1, "online screen: search by code (lettering drawn over it)"},
      {"Spr_button_refresh", G::Buttons, 1, "online screen: refresh the list (lettering drawn over it)"},
      {"Spr_button_startRequest", G::Buttons, 1, "lobby: start request (lettering drawn over it)"},
      {"Spr_button_back", G::Buttons, 1, "back buttons; origin left middle"},
      {"Spr_button_sound", G::Buttons, 2, "sound switch: 0 off, 1 on"},
      {"Spr_button_credits", G::Buttons, 1, "main menu: credits"},
      {"Spr_button_social", G::Buttons, 1, "main menu and profile: the maker's social page"},
      {"Spr_button_history", G::Buttons, 1, "main menu: the match history"},
      {"Spr_button_chat", G::Buttons, 1, "chat button"},
      {"Spr_button_editPhoto", G::Buttons, 1, "profile: change the picture"},
      {"Spr_button_help", G::Buttons, 1, "profile: help video"},
      {"Spr_button_settings", G::Buttons, 1, "profile: settings"},
      {"Spr_button_email", G::Buttons, 1, "profile: contact address"},
      {"Spr_button_statistics", G::Buttons, 1, "profile: leaderboard"},
      {"Spr_button_gallery", G::Buttons, 1, "avatar choice: a picture from the gallery"},
      {"Spr_button_arrow", G::Buttons, 1, "age: less (as is) and add (mirrored)"},
      {"Spr_icon_edit", G::Buttons, 1, "edit mark beside the nickname"},
      {"Spr_stage_button", G::Buttons, 2, "stage button: 0 locked, 1 unlocked (number drawn over it)"},
      {"Spr_stage_current", G::Buttons, 1, "mark around the current stage"},
      {"Spr_rules_holder", G::Buttons, 1, "round holder behind a rules picture (rule buttons, lobby)"},
      {"Spr_players_holder", G::Buttons, 1, "round holder behind the players picture (lobby)"},
      {"Spr_ring", G::Marks, 1, "badge ring over a photo (the badge's own picture; 220 x 220, photo inset 30)"},
      {"Spr_ring_empty", G::Marks, 1, "empty seat of the lobby"},
      {"Spr_mark_admin", G::Marks, 1, "admin mark (over the status frame)"},
      {"Spr_mark_accepted", G::Marks, 1, "accepted mark"},
      {"Spr_mark_status", G::Marks, 1, "status frame at a portrait's bottom-left corner"},
      {"Spr_time_bar", G::Marks, 1, "time bar; its left part is drawn for the time left"},
      {"Spr_rules", G::Marks, 3, "rules pictures: 0 Draw, 1 Block, 2 All Fives"},
      {"Spr_privacy", G::Marks, 2, "privacy: 0 public, 1 private"},
      {"Spr_players", G::Marks, 3, "players: frame = 4 - players (0 four, 1 three, 2 two)"},
      {"Spr_antenna", G::Marks, 1, "antenna of the waiting offer and found pop-ups"},
      {"Spr_waiting_icon", G::Marks, 1, "waiting icon on the CPU table"},
      {"Spr_update", G::Marks, 1, "update pop-up picture"},
      {"Spr_wait_sign", G::Marks, 1, "wait pop-up's turning sign"},
      {"Spr_chat_text_item", G::Marks, 1, "quick-text item of the chat panel (text drawn over it)"},
      {"Spr_emoji", G::Marks, 14, "chat emoji; frame = emoji number"},
      {"Spr_profile_1", G::Avatars, 1, "default avatar 1 (also the default picture)"},
      {"Spr_profile_2", G::Avatars, 1, "default avatar 2"},
      {"Spr_profile_3", G::Avatars, 1, "default avatar 3"},
      {"Spr_profile_4", G::Avatars, 1, "default avatar 4"},
      {"Spr_cpu_1", G::Avatars, 1, "CPU_1 (green)"},
      {"Spr_cpu_2", G::Avatars, 1, "CPU_2 (pink)"},
      {"Spr_cpu_3", G::Avatars, 1, "CPU_3 (yellow)"},
      {"Spr_sign_pass", G::Signs, 1, "pass sign (the pass lettering is drawn over it)"},
      {"Spr_sign_plusOne", G::Signs, 1, "plus-one sign"},
      {"Spr_sign_minusOne", G::Signs, 1, "minus-one sign"},
      {"Spr_sign_fives", G::Signs, 12, "fives sign: frame = points / 5 - 1 (+5 ... +60)"},
      {"Spr_title_logo", G::Letterings, 1, "game title word mark (menu screens)"},
  };
  for (const Lettering& l : letteringTable()) {
    // With position 0, rfind can match only at the very start, so this is a prefix test:
    // Spr_sign_yourTurn goes to the signs, while a name with Spr_sign_ further in would not.
    bool sign = l.name.rfind("Spr_sign_", 0) == 0;
    // Nine texts mean three rules times three languages, with the rules varying fastest: Block (1)
    // in Spanish (1) is frame 1 + 3 x 1 = 4. Any other count is described as one frame per
    // language, so a lettering with neither 3 nor 9 texts would need a branch of its own.
    std::string use = l.texts.size() == 9 ? "frame = rules + 3 x language (0 .. 2 English)" : "frame = language (0 en, 1 es, 2 ru)";
    t.push_back({l.name, sign ? G::Signs : G::Letterings, static_cast<int>(l.texts.size()), use});
  }
  // The frame count is the number of characters, taken from splitCharacters because a string's
  // size() counts bytes, two or more for one Cyrillic letter in UTF-8. registerFonts later finds
  // the strip by this picture name and pairs it with the same characters.
  for (const GlyphFont& g : glyphFontTable())
    t.push_back({g.picture, G::Glyphs, static_cast<int>(splitCharacters(g.characters).size()), "glyphs of " + g.font + ": " + g.characters});
  return t;
}

}  // namespace

const std::vector<ArtEntry>& pictureTable() {
  // A static local is built on the first call, even if several threads arrive together. Nothing
  // changes the vector afterwards, so references to its entries stay good.
  static const std::vector<ArtEntry> table = buildTable();
  return table;
}

const std::vector<TtfFontEntry>& ttfFontTable() {
  // The bold flag selects which font file registerFonts opens, and the size goes to the canvas
  // unchanged. Names must differ, because a name the canvas already knows is skipped.
  static const std::vector<TtfFontEntry> table = {
      {"Font_small", false, 18, "labels"},
      {"Font_normal", false, 26, "the normal font: texts of pop-ups, status lines, names"},
      {"Font_big", true, 40, "the big font: titles, codes, numbers"},
  };
  return table;
}

// Returns string literals, so the caller may keep the pointer and must not free it.
const char* groupTitle(ArtGroup group) {
  // There is no default label, so a compiler that checks enum switches can point out a new group
  // without a title.
  switch (group) {
    case ArtGroup::Table: return "Table and tiles";
    case ArtGroup::Panels: return "Panels and rows";
    case ArtGroup::Buttons: return "Buttons";
    case ArtGroup::Marks: return "Marks, icons, emoji";
    case ArtGroup::Avatars: return "Avatars";
    case ArtGroup::Signs: return "In-game signs";
    case ArtGroup::Letterings: return "Letterings";
    case ArtGroup::Glyphs: return "Glyph strips";
  }
  // Reached only by a value cast to ArtGroup from outside its enumerators; the title is then
  // empty, not null.
  return "";
}

}  // namespace qv::art
