/*
 * Paints the sign pictures: a round badge for a pass, and outlined score texts rendered through
 * the caller's TextRaster. countSign centres each text on a canvas of fixed size, so the frames of
 * one sprite match whatever their text measures.
 */
#include "game/art/art_painters.h"
#include "game/art/paint.h"
#include "game/art/palette.h"
#include "game/art/text_raster.h"

namespace qv::art {
namespace {

// The pass sign's badge; the pass lettering is drawn over it.
Image passBadge() {
  const int side = 400;
  Point c{side / 2.0, side / 2.0};
  Image img(side, side);
  shadow(img, Shape::circle(c, 180), 0, 6, 16, 0.5);
  // The gradient runs from y 20 to 380, exactly the top and bottom of a circle of radius 180
  // centred at 200.
  fill(img, Shape::circle(c, 180), Fill::vertical(lighter(palette::noRed, 0.2), 20, darker(palette::noRed, 0.3), 380));
  fill(img, Shape::circle(c, 156).outline(10), Fill::solid(palette::white));
  return img;
}

Image countSign(const std::string& text, Colour colour, int w, int h, int size, TextRaster& raster) {
  Image img(w, h);
  TextLook look;
  look.size = size;
  look.colour = colour;
  // Integer division: size 84 gives an outline of 7 and a shadow of 4.
  look.outline = size / 12;
  look.outlineColour = palette::white;
  look.shadow = size / 20;
  // fitted only shrinks, so a short text keeps its size.
  blitCentred(img, fitted(raster.text(text, look), w, h), w / 2.0, h / 2.0);
  return img;
}

}  // namespace

void paintSignArt(PictureList& out, TextRaster& text) {
  out.push_back(centred("Spr_sign_pass", {passBadge()}));
  out.push_back(centred("Spr_sign_plusOne", {countSign("+1", palette::okGreen, 160, 110, 84, text)}));
  // The escape takes exactly four hex digits, so this is the minus sign U+2212 followed by the
  // digit 1.
  out.push_back(centred("Spr_sign_minusOne", {countSign("\u22121", palette::noRed, 160, 110, 84, text)}));
  std::vector<Image> fives;
  // Twelve frames, where frame points / 5 - 1 shows that score: 35 is frame 6.
  for (int points = 5; points <= 60; points += 5)
    fives.push_back(countSign("+" + std::to_string(points), palette::goldDark, 240, 140, 96, text));
  out.push_back(centred("Spr_sign_fives", fives));
}

}  // namespace qv::art
