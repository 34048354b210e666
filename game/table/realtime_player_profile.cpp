/*
 * Fills a badge from a player's public record in steps spread over frames. create() sets a timer,
 * the timer starts the database read, and async() matches each answer to its request by id. The
 * record's photo leads either straight to a built-in avatar or to a second request for a remote
 * picture. The two subclasses override startReading() to find the uid first and then join the same
 * path at readRecord().
 */
#include "game/table/realtime_player_profile.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/cloud/remote_pictures.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "game/art/art_kit.h"
#include "game/profile/profile_files.h"
#include "game/table/profile_nickname.h"

namespace qv::game {
namespace {

constexpr std::size_t kMaxUserIdLength = 128;

}  // namespace

bool PlayerProfile_isUserId(const std::string& text) {
  if (text.empty() || text.size() > kMaxUserIdLength) return false;
  // The parameter is unsigned so that bytes of 0x80 and above stay large; as a signed char they
  // would be negative and count as control characters. A '/' would lead deeper into the database:
  // "a/b" would address a child of "Users/a".
  return std::none_of(text.begin(), text.end(), [](unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '.' || c == '#' || c == '$' || c == '[' || c == ']';
  });
}

void RealTime_PlayerProfile::create() {
  PlayerProfile::create();
  withholdUploads = Profile_isMinor(game());
  // The wait leaves the creator time to set the uid or the reference before anything is read.
  setTimer(kReadTimer, 1);
}

void RealTime_PlayerProfile::timer(int slot) {
  if (slot == kReadTimer) startReading();
}

void RealTime_PlayerProfile::startReading() { readRecord(); }

void RealTime_PlayerProfile::readRecord() {
  if (!PlayerProfile_isUserId(uid)) {
    logLine("profile", "a player badge has no usable user id: the default avatar shows");
    showBuiltIn(profile_files::kFirstAvatar);
    return;
  }
  DatabaseClient& db = game().service<DatabaseClient>();
  read_request = db.read(db.mainInstance(), profile_files::kUsersNode + uid);
}

void RealTime_PlayerProfile::async(const AsyncEvent& event) {
  if (event.kind == AsyncKind::Database && event.id == read_request) {
    read_request = kNoRequest;
    if (event.status != AsyncStatus::Completed || !event.value.is_object()) {
      logLine("profile", "the public record of " + uid + " could not be read: the default avatar shows");
      showBuiltIn(profile_files::kFirstAvatar);
      return;
    }
    takeRecord(event.value);
  } else if (event.kind == AsyncKind::Image && event.id == photo_request) {
    photoArrived(event);
  }
}

void RealTime_PlayerProfile::takeRecord(const nlohmann::json& record) {
  // A field that is missing or not a string reads as empty, since get<std::string>() would throw
  // on another type.
  const auto text = [&](const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  nickname = Profile_shownNickname(Profile_limitNickname(text("nickname")));
  photo = text("photo");
  if (const std::string country = text("country"); !country.empty()) spr_flag = Art_flag(game(), country);
  showPhoto();
}

void RealTime_PlayerProfile::showPhoto() {
  if (photo.empty() || profile_files::isDefaultAvatar(photo)) {
    showBuiltIn(photo);
    return;
  }
  if (withholdUploads) {
    showBuiltIn(profile_files::kFirstAvatar);
    return;
  }
  photo_request = loadRemotePicture(game(), photo, "photo_" + uid);
}

void RealTime_PlayerProfile::showBuiltIn(const std::string& name) {
  // Has to come before the new sprite is assigned, because releasePhoto() deletes whatever
  // `sprite` holds.
  releasePhoto();
  sprite = Profile_avatarPicture(game().canvas(), name);
  sprite_ok = sprite != kNoSprite;
}

void RealTime_PlayerProfile::photoArrived(const AsyncEvent& event) {
  photo_request = kNoRequest;
  // value() throws on JSON that is no object, hence the check before it.
  const SpriteId picture = event.status == AsyncStatus::Completed && event.value.is_object()
                               ? event.value.value("sprite", kNoSprite)
                               : kNoSprite;
  if (picture == kNoSprite) {
    showBuiltIn(profile_files::kFirstAvatar);
    return;
  }
  releasePhoto();
  sprite = picture;
  photoFromNet_ = true;
  sprite_ok = true;
}

void RealTime_PlayerProfile::releasePhoto() {
  // Only a fetched picture is deleted; a built-in avatar is shared art. Clearing the flag keeps a
  // second call from deleting the same sprite again.
  if (photoFromNet_ && sprite != kNoSprite) game().canvas().deleteSprite(sprite);
  photoFromNet_ = false;
}

void RealTime_PlayerProfile::destroyed() { releasePhoto(); }

void RealTime_PlayerProfile_me::create() {
  RealTime_PlayerProfile::create();
  // After the base create(), which sets the box from the ring and would overwrite this one.
  setBox(-kSide / 2, -kSide / 2, kSide / 2, kSide / 2);
}

void RealTime_PlayerProfile_me::startReading() {
  uid = game().service<AuthClient>().userId();
  if (uid.empty()) {
    // Asks again every 30 frames until someone is signed in. Going on with an empty uid would
    // settle on the default avatar.
    setTimer(kReadTimer, kSignInPollFrames);
    return;
  }
  readRecord();
}

void RealTime_PlayerProfile_fromReference::startReading() {
  DatabaseClient& db = game().service<DatabaseClient>();
  ref_request = db.read(ref_instance.empty() ? db.mainInstance() : ref_instance, ref_touid);
}

void RealTime_PlayerProfile_fromReference::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Database || event.id != ref_request) {
    // Once the reference has given the uid, the answers for the record and the photo come through
    // here to the base class.
    RealTime_PlayerProfile::async(event);
    return;
  }
  ref_request = kNoRequest;
  if (event.status != AsyncStatus::Completed || !event.value.is_string()) {
    logLine("profile", "the reference " + ref_touid + " names no player: the default avatar shows");
    showBuiltIn(profile_files::kFirstAvatar);
    return;
  }
  uid = event.value.get<std::string>();
  // The uid came from the database, and readRecord() checks it before it becomes part of a path.
  readRecord();
}

}  // namespace qv::game
