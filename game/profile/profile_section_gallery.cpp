#include "game/profile/profile_section_gallery.h"

#include "engine/base/log.h"

namespace qv::game {

void ProfileSection_askGallery(qv::Game&) {
  logLine("profile", "this build has no photo picker yet: the gallery choice does nothing");
}

}  // namespace qv::game
