/*
 * Paints the game's words as pictures, one frame per language, together with the title logo. A
 * table gives each lettering its size, ink, optional ribbon and texts. Each frame is made by
 * painting the ribbon, finding the font size at which the text fits the room left, and centring
 * the rendered text on top. The whole table can be painted in one call or shared out over several.
 */
#include "game/art/lettering.h"

#include <algorithm>

#include "game/art/art_painters.h"
#include "game/art/paint.h"
#include "game/art/palette.h"
#include "game/art/text_raster.h"
#include "game/art/tile_art.h"

namespace qv::art {
namespace {

// The texts of every lettering, English, Spanish and Russian. The rules lettering holds the
// three rule names per language: frame = rules + 3 x language, so frames 0 to 2 are English.
const std::vector<Lettering> kLetterings = {
    {"Spr_lettering_vsCPU", 420, 110, 54, Ink::Button, Plate::None, {"Play vs CPU", "Contra la CPU", "Против CPU"}},
    {"Spr_lettering_online", 420, 110, 54, Ink::Button, Plate::None, {"Play Online", "Jugar en línea", "Играть онлайн"}},
    {"Spr_lettering_chooseRules", 640, 120, 64, Ink::Title, Plate::None, {"Choose the Rules", "Elige las reglas", "Выберите правила"}},
    {"Spr_lettering_editProfile", 640, 120, 60, Ink::Title, Plate::None, {"Edit Your Profile", "Edita tu perfil", "Настройте профиль"}},
    {"Spr_lettering_wait", 560, 110, 56, Ink::Button, Plate::None, {"Wait a moment...", "Un momento...", "Минутку..."}},
    {"Spr_lettering_winner", 560, 130, 76, Ink::Title, Plate::None, {"Winner!", "¡Ganador!", "Победитель!"}},
    {"Spr_lettering_pass", 360, 120, 80, Ink::Button, Plate::None, {"PASS", "PASO", "ПАС"}},
    {"Spr_lettering_createRoom", 420, 110, 54, Ink::Button, Plate::None, {"Create Room", "Crear sala", "Создать комнату"}},
    {"Spr_lettering_search", 260, 90, 46, Ink::Button, Plate::None, {"Search", "Buscar", "Поиск"}},
    {"Spr_lettering_refresh", 260, 90, 46, Ink::Button, Plate::None, {"Refresh", "Actualizar", "Обновить"}},
    {"Spr_lettering_startRequest", 320, 110, 56, Ink::Button, Plate::None, {"Start", "Empezar", "Начать"}},
    {"Spr_lettering_leaderboard", 520, 110, 62, Ink::Title, Plate::None, {"Leaderboard", "Clasificación", "Рейтинг"}},
    {"Spr_lettering_points", 360, 90, 50, Ink::Button, Plate::None, {"points", "puntos", "очков"}},
    {"Spr_lettering_dailyReward", 560, 120, 62, Ink::Title, Plate::None, {"Daily Reward", "Premio diario", "Награда дня"}},
    {"Spr_lettering_rules", 400, 100, 60, Ink::Title, Plate::None,
     {"Draw", "Block", "All Fives", "Robar", "Bloqueo", "Cincos", "Добор", "Блок", "Пятёрки"}},
    {"Spr_title_dominoes", 640, 170, 120, Ink::Title, Plate::None, {"Dominoes", "Dominó", "Домино"}},
    {"Spr_sign_yourTurn", 640, 200, 76, Ink::Button, Plate::GreenRibbon, {"Your Turn!", "¡Tu turno!", "Ваш ход!"}},
    {"Spr_sign_blockedGame", 640, 200, 70, Ink::Button, Plate::RedRibbon, {"Blocked Game!", "¡Juego cerrado!", "Рыба!"}},
};

// A ribbon with swallow-tail ends behind a sign's text.
void paintPlate(Image& img, Plate plate) {
  if (plate == Plate::None) return;
  Colour base = plate == Plate::GreenRibbon ? palette::okGreen : palette::noRed;
  // On a 640 by 200 sign the ribbon runs from y 40 to 160, and its tails sit 18 pixels lower.
  double w = img.width(), h = img.height(), top = h * 0.2, bottom = h * 0.8;
  for (int side = 0; side < 2; ++side) {
    double x0 = side == 0 ? 8 : w - 8, x1 = side == 0 ? 90 : w - 90;
    // The fifth point is the notch, 30 pixels in from the outer edge. The left tail spans x 8 to
    // 90 and is notched at 38; the right one mirrors it.
    Shape tail = Shape::polygon({{x0, top + 18}, {x1, top + 18}, {x1, bottom + 18}, {x0, bottom + 18}, {side == 0 ? x0 + 30 : x0 - 30, (top + bottom) / 2 + 18}});
    fill(img, tail, Fill::solid(darker(base, 0.35)));
  }
  // The body starts at x 50 and so covers the inner 40 pixels of each tail, which makes the tails
  // look folded behind it.
  Shape body = Shape::roundRect(50, top, w - 100, bottom - top, 18);
  shadow(img, body, 0, 4, 10, 0.5);
  fill(img, body, Fill::vertical(lighter(base, 0.2), top, darker(base, 0.15), bottom));
  fill(img, body.grown(-7).outline(3), Fill::solid(palette::gold));
}

// Outline and shadow grow with the font size through whole-number division and have a lower limit
// so that small text keeps them. A title at 120 gets an outline of 7 and a shadow of 5; button
// text at 54 gets 3 and 2.
TextLook lookFor(Ink ink, int size) {
  TextLook look;
  look.size = size;
  if (ink == Ink::Title) {
    look.colour = palette::gold;
    look.outline = std::max(3, size / 16);
    look.outlineColour = palette::woodDark;
    look.shadow = std::max(2, size / 24);
  } else {
    look.colour = palette::white;
    look.outline = std::max(2, size / 18);
    look.outlineColour = palette::ink;
    look.shadow = std::max(2, size / 24);
  }
  return look;
}

}  // namespace

std::span<const Lettering> letteringTable() { return kLetterings; }

Image paintLetteringFrame(const Lettering& l, const std::string& text, TextRaster& raster) {
  Image img(l.width, l.height);
  paintPlate(img, l.plate);
  // A ribbon's body is 100 pixels narrower than the picture; 140 leaves another 20 at each side of
  // the text. A 640 sign thus has room for 500, a plain 420 lettering for 412.
  int room = l.plate == Plate::None ? l.width - 8 : l.width - 140;
  TextLook look = lookFor(l.ink, l.fontSize);
  // The look is built anew at the size found, because its outline and shadow depend on that size.
  // Each text is sized on its own, so a long translation may come out smaller than the others.
  look = lookFor(l.ink, raster.fittingSize(text, look, room, l.height - 4));
  blitCentred(img, fitted(raster.text(text, look), room, l.height - 4), l.width / 2.0, l.height / 2.0);
  return img;
}

// The game's word mark: a double six beside the name in brass.
Image titleLogo(TextRaster& text) {
  const int w = 640, h = 180;
  Image img(w, h);
  Image tile = rotated90(tilePicture("66"));
  // The upright tile takes x 23 to 101 and y 12 to 168.
  blitCentred(img, resized(tile, 78, 156), 62, h / 2.0);
  TextLook look = lookFor(Ink::Title, 112);
  look = lookFor(Ink::Title, text.fittingSize("QUORVEL", look, w - 140, h - 10));
  // The name is centred at 130 + 255 = 385 with room for 500, so it stays between x 135 and 635,
  // clear of the tile.
  blitCentred(img, text.text("QUORVEL", look), 130 + (w - 130) / 2.0, h / 2.0);
  return img;
}

// Part 0 of 1 is the whole table and the logo.
void paintLetterings(PictureList& out, TextRaster& text) { paintLetterings(out, text, 0, 1); }

// Paints every parts-th lettering, starting at index part. Calls for part 0 up to parts - 1 cover
// the table once: with 4 parts, part 1 takes 1, 5, 9, 13 and 17. The value of parts must be above
// zero, as it is a divisor.
void paintLetterings(PictureList& out, TextRaster& text, int part, int parts) {
  // The logo is not in the table, so it is tied to part 0 to be painted once.
  if (part == 0) out.push_back(centred("Spr_title_logo", {titleLogo(text)}));
  for (std::size_t i = 0; i < kLetterings.size(); ++i) {
    if (static_cast<int>(i % parts) != part) continue;
    const Lettering& l = kLetterings[i];
    std::vector<Image> frames;
    // Frames keep the order of the texts, which is how a language finds its frame.
    for (const std::string& t : l.texts) frames.push_back(paintLetteringFrame(l, t, text));
    out.push_back(centred(l.name, frames));
  }
}

}  // namespace qv::art
