/*
 * Gets the player's country from the room service and stores it. The timer polls until an id token
 * exists and then sends the request, async checks the reply, and signal acts on the outcome:
 * kStored saves the country, kFailed removes the entity.
 */
#include "game/profile/geo_location.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/online/firebase_functions_call.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/profile/profile_files.h"

namespace qv::game {
namespace {

constexpr std::size_t kMaxCodeLength = 8;

}  // namespace

bool GeoLocation_isCountryCode(const std::string& text) {
  // Empty text is refused explicitly, since all_of is true for an empty range. The unsigned char
  // parameter keeps negative char values away from isalnum, where they are undefined behaviour.
  return !text.empty() && text.size() <= kMaxCodeLength &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

void GeoLocation::create() {
  if (Profile_country(game())) {
    destroy();
    return;
  }
  // The run's listener is made at start-up; a section placed on its own still needs one.
  OnlineRooms_TokenListener_ensure(game());
  setTimer(kAskTimer, 1);
}

void GeoLocation::timer(int slot) {
  if (slot != kAskTimer) return;
  if (OnlineRooms_token().empty()) {
    // Not signed in yet: look again in 30 frames, with no limit on the number of tries.
    setTimer(kAskTimer, kSignInPollFrames);
    return;
  }
  request = Firebase_Functions_callNamed("geoLocation_set", nlohmann::json::object());
  if (request == kNoFunctionRequest) raise(kFailed);
}

void GeoLocation::async(const AsyncEvent& event) {
  if (!Firebase_Functions_answered(event, request)) return;
  // Read before the id is cleared, because the check compares against it.
  const bool succeeded = Firebase_Functions_succeeded(event, request);
  request = kNoRequest;
  // The search for "error" has to come first: that word alone is five letters and would pass as a
  // country code.
  if (!succeeded || event.body.find("error") != std::string::npos) {
    logLine("profile", "the room service gave no country (HTTP " + std::to_string(event.httpStatus) + ")");
    raise(kFailed);
    return;
  }
  if (!GeoLocation_isCountryCode(event.body)) {
    logLine("profile", "the room service's country is not a code: refused");
    raise(kFailed);
    return;
  }
  country = event.body;
  raise(kStored);
}

void GeoLocation::signal(int number) {
  switch (number) {
    case kStored: {
      Profile_storeCountry(game(), country);
      // The picture is optional; the country is stored whether or not one is found.
      if (auto pic = game().world().find<ProfileSection_myPic>()) pic->spr_flag = Art_flag(game(), country);
      break;
    }
    case kFailed: destroy(); break;
    default: break;
  }
}

}  // namespace qv::game
