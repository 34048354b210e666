#include "game/profile/profile_section_record.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "game/table/profile_files.h"

namespace qv::game {
namespace {

// The record's path, or "" (with a log line) before the sign-in.
std::string recordPath(Game& game, const std::string& field) {
  const std::string uid = ProfileSection_userId(game);
  if (uid.empty()) {
    logLine("profile", "the public record's \"" + field + "\" waits for the sign-in: not written");
    return "";
  }
  return profile_files::kUsersNode + uid;
}

}  // namespace

std::string ProfileSection_userId(Game& game) { return game.service<AuthClient>().userId(); }

std::string ProfileSection_idToken(Game& game) { return game.service<AuthClient>().idToken(); }

RequestId ProfileSection_publish(Game& game, const std::string& field, const nlohmann::json& value) {
  const std::string path = recordPath(game, field);
  if (path.empty()) return kNoRequest;
  DatabaseClient& db = game.service<DatabaseClient>();
  return db.update(db.mainInstance(), path, nlohmann::json{{field, value}});
}

RequestId ProfileSection_unpublish(Game& game, const std::string& field) {
  const std::string path = recordPath(game, field);
  if (path.empty()) return kNoRequest;
  DatabaseClient& db = game.service<DatabaseClient>();
  return db.remove(db.mainInstance(), path + "/" + field);
}

}  // namespace qv::game
