/*
 * Shows the real profile section inside the gallery, alone or with something opened on top. Each
 * page's enter function notes a starting serial, fills in the settings, places the section and
 * then runs an optional extra step. The leave function destroys whatever has been made since that
 * serial, so the two must run as a pair.
 */
#include "game/screens/gallery_profile.h"

#include <cstdint>
#include <functional>

#include "engine/core/game.h"
#include "game/profile/popup_settings.h"
#include "game/profile/profile_section.h"
#include "game/profile/profile_files.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/screens/gallery_screen.h"

namespace qv::game {
namespace {

constexpr double kSectionX = 360;
constexpr double kSectionY = 560;
// 9000 frames: five minutes at 30 frames a second.
constexpr int kPlayFrames = 5 * 60 * 30;

// Everything a page made goes when the gallery turns away from it.
struct ProfilePageMark {
  std::uint64_t firstSerial = 0;
};

std::function<void(Game&)> showSection(std::function<void(Game&)> then) {
  return [then = std::move(then)](Game& game) {
    // An empty entity is made first just for its serial, which marks where this page's entities
    // begin.
    game.service<ProfilePageMark>().firstSerial = game.world().create<Entity>()->serial();
    // Settings done, so the age pop-up waits for the pages that show it.
    Profile_addSettingsDefaults(game);
    ProfileSection_place(game, kSectionX, kSectionY);
    // Runs last because openChoice looks for the picture that the section has just placed.
    if (then) then(game);
  };
}

void removeSection(Game& game) {
  const std::uint64_t first = game.service<ProfilePageMark>().firstSerial;
  game.world().each<Entity>([&](Entity& e) {
    // The test includes the marker itself and also catches entities made by play on the page. The
    // gallery's own entity is older, so it stays.
    if (e.serial() >= first) e.destroy();
  });
}

void openChoice(Game& game) {
  if (auto pic = game.world().find<ProfileSection_myPic>()) {
    pic->goX = pic->homeX + ProfileSection_myPic::kOpenOffsetX;
    pic->openChoice();
  }
}

}  // namespace

void Gallery_addProfilePages(Game& game) {
  Gallery_addPage(game, {"Profile section", showSection({}), removeSection, kGalleryPageFrames});
  Gallery_addPage(game, {"Profile: avatar choice", showSection(openChoice), removeSection, kGalleryPageFrames});
  Gallery_addPage(game, {"Profile: age", showSection([](Game& g) { g.create<Popup_Settings>(0, 0); }),
                         removeSection, kGalleryPageFrames});
  Gallery_addPage(game, {"Profile: age confirmation",
                         showSection([](Game& g) { g.create<Popup_Settings_confimation>(0, 0); }), removeSection,
                         kGalleryPageFrames});
  Gallery_addPage(game, {"Profile section: play", showSection({}), removeSection, kPlayFrames, true});
}

}  // namespace qv::game
