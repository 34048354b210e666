#include "game/profile/geo_location.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/net/http_client.h"
#include "engine/net/service_address.h"
#include "game/art/art_kit.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/profile/profile_section_record.h"
#include "game/table/profile_files.h"

namespace qv::game {
namespace {

constexpr std::size_t kMaxCodeLength = 8;

}  // namespace

bool GeoLocation_isCountryCode(const std::string& text) {
  return !text.empty() && text.size() <= kMaxCodeLength &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

void GeoLocation::create() {
  const auto geo = loadProtected(game().files(), profile_files::kGeo, game().setting("file_key"));
  if (geo && geo->has("country")) {
    destroy();
    return;
  }
  setTimer(kAskTimer, 1);
}

void GeoLocation::timer(int slot) {
  if (slot != kAskTimer) return;
  if (ProfileSection_userId(game()).empty()) {
    setTimer(kAskTimer, kSignInPollFrames);
    return;
  }
  const std::string base = serviceBase(game().settings(), "rooms_url", "/functions");
  if (base.empty()) {
    logLine("profile", "no room service is configured: the country stays unknown");
    raise(kFailed);
    return;
  }
  HttpRequest call;
  call.method = "POST";
  call.url = base + "/geoLocation_set";
  call.headers = {{"Content-Type", "application/json"}};
  call.body = nlohmann::json{{"token", ProfileSection_idToken(game())}}.dump();
  request = game().http().request(std::move(call));
}

void GeoLocation::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Http || event.id != request || event.status != AsyncStatus::Completed) return;
  request = kNoRequest;
  if (event.httpStatus != 200 || event.body.find("error") != std::string::npos) {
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
      KeyValueMap geo;
      geo.set("country", country);
      if (!saveProtected(game().files(), profile_files::kGeo, geo, game().setting("file_key")))
        logLine("profile", std::string("the country could not be kept in ") + profile_files::kGeo);
      if (auto pic = game().world().find<ProfileSection_myPic>()) pic->spr_flag = Art_flag(game(), country);
      break;
    }
    case kFailed: destroy(); break;
    default: break;
  }
}

}  // namespace qv::game
