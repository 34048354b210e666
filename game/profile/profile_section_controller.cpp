#include "game/profile/profile_section_controller.h"

#include "engine/core/game.h"
#include "engine/io/data_folder.h"
#include "game/profile/profile_section_files.h"
#include "game/table/profile_files.h"

namespace qv::game {

void ProfileSection_controller::create() {
  if (game().files().exists(profile_files::kProfile)) return;
  KeyValueMap profile;
  profile.set("photo", std::string(profile_files::kFirstAvatar));
  profile.set("nickname", std::string("Anonymous"));
  ProfileSection_save(game(), profile);
}

}  // namespace qv::game
