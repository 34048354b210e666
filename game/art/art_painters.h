#pragma once

#include "game/art/art_picture.h"

// The painters of the kit, one per subject. Each appends its pictures to the list.
namespace qv::art {

class TextRaster;

void paintTileArt(PictureList& out);
void paintPanelArt(PictureList& out);
void paintButtonArt(PictureList& out, TextRaster& text);
void paintMarkArt(PictureList& out, TextRaster& text);
void paintAvatarArt(PictureList& out);
void paintSignArt(PictureList& out, TextRaster& text);
void paintLetterings(PictureList& out, TextRaster& text);
// Part `part` of `parts` of the letterings, so several threads can share the work.
void paintLetterings(PictureList& out, TextRaster& text, int part, int parts);
void paintGlyphStrips(PictureList& out, TextRaster& text);
void paintEmoji(PictureList& out, TextRaster& text);

}  // namespace qv::art
