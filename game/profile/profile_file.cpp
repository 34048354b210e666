/*
 * Reads the profile file afresh on each call and falls back to fixed defaults when the file or a
 * value is not there. The public record's path comes from the signed-in user id, and publishing
 * the nickname joins the two: path first, then the nickname from the file.
 */
#include "game/profile/profile_file.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"

namespace qv::game {
namespace {

std::optional<KeyValueMap> loadProfile(Game& game) {
  return loadProtected(game.files(), kProfileFile, game.setting("file_key"));
}

}  // namespace

bool Profile_exists(Game& game) { return loadProfile(game).has_value(); }

std::string Profile_nickname(Game& game) {
  const auto profile = loadProfile(game);
  std::string nickname = profile ? profile->text("nickname") : "";
  // A missing file and an empty nickname both arrive here as an empty string.
  return nickname.empty() ? kDefaultNickname : nickname;
}

std::string Profile_avatar(Game& game) {
  const auto profile = loadProfile(game);
  const std::string photo = profile ? profile->text("photo") : "";
  // rfind() from position 0 tests for a prefix: "Spr_profile_3" is returned as it is, while a web
  // address or an empty text gives the default.
  return photo.rfind("Spr_profile_", 0) == 0 ? photo : kDefaultAvatar;
}

std::string Profile_recordPath(Game& game) {
  const std::string& uid = game.service<AuthClient>().userId();
  return uid.empty() ? "" : "Users/" + uid;
}

RequestId Profile_publishNickname(Game& game) {
  const std::string record = Profile_recordPath(game);
  // Without a user id there is no record to write to, so no request is sent.
  if (record.empty()) {
    logLine("profile", "the nickname cannot be published before the sign-in");
    return kNoRequest;
  }
  DatabaseClient& db = game.service<DatabaseClient>();
  return db.write(db.mainInstance(), record + "/nickname", Profile_nickname(game));
}

}  // namespace qv::game
