#include "game/profile/profile_section_record.h"

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "game/profile/profile_files.h"

namespace qv::game {
namespace {

// The record's fields written before the sign-in completed; it lives across screens until it
// has sent them.
class ProfileSection_pendingRecord : public Entity {
 public:
  nlohmann::json fields = nlohmann::json::object();

  void create() override { persistent = true; }

  void step() override {
    const std::string uid = ProfileSection_userId(game());
    if (uid.empty()) return;
    DatabaseClient& db = game().service<DatabaseClient>();
    db.update(db.mainInstance(), profile_files::kUsersNode + uid, fields);
    destroy();
  }
};

// The changes go as one update; a null field deletes it.
RequestId change(Game& game, const std::string& field, const nlohmann::json& value) {
  const std::string uid = ProfileSection_userId(game);
  auto pending = game.world().find<ProfileSection_pendingRecord>();
  // While changes wait, later ones join them, so that none overtakes an earlier one.
  if (uid.empty() || pending) {
    if (!pending) {
      logLine("profile", "the public record waits for the sign-in");
      pending = game.create<ProfileSection_pendingRecord>(0, 0);
    }
    pending->fields[field] = value;
    return kNoRequest;
  }
  DatabaseClient& db = game.service<DatabaseClient>();
  const std::string record = profile_files::kUsersNode + uid;
  if (value.is_null()) return db.remove(db.mainInstance(), record + "/" + field);
  return db.update(db.mainInstance(), record, nlohmann::json{{field, value}});
}

}  // namespace

std::string ProfileSection_userId(Game& game) { return game.service<AuthClient>().userId(); }

RequestId ProfileSection_publish(Game& game, const std::string& field, const nlohmann::json& value) {
  return change(game, field, value);
}

RequestId ProfileSection_unpublish(Game& game, const std::string& field) { return change(game, field, nullptr); }

}  // namespace qv::game
