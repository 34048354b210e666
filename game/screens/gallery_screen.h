#pragma once

#include <functional>
#include <string>

namespace qv {
class Game;
}

namespace qv::game {

// The "gallery" screen (portrait, 720 x 1280): every picture, lettering (all frames) and font
// of the art kit with its name, one page at a time. Pages turn by themselves every
// kGalleryPageFrames frames or on a tap, so a short headless run shows the first page.
inline constexpr int kGalleryPageFrames = 90;
void addGalleryScreen(Game& game);

// A page added by another subsystem (e.g. the pop-up kinds one after another): `enter` runs
// when the page is shown, `leave` when the gallery turns away from it; the page stays for
// `frames` frames. Add pages before the gallery screen starts.
struct GalleryExtraPage {
  std::string title;
  std::function<void(Game&)> enter;
  std::function<void(Game&)> leave;
  int frames = kGalleryPageFrames;
  // A page to play on: taps go to what it shows, and the page turns only when its time is up.
  bool playable = false;
};
void Gallery_addPage(Game& game, GalleryExtraPage page);

}  // namespace qv::game
