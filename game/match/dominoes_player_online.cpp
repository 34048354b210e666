/*
 * Adds the online parts of a seat: the turn time bar for both kinds of online seat, and the public
 * profile of another player. The profile arrives in stages: a default avatar at once, then the
 * database record, then possibly a photo from the net. Each answer comes back through async() and
 * is matched by the request id kept when it was asked for.
 */
#include <algorithm>

#include "engine/base/log.h"
#include "engine/cloud/database_client.h"
#include "engine/cloud/remote_pictures.h"
#include "engine/core/game.h"
#include "game/match/dominoes_player.h"
#include "game/art/art_kit.h"
#include "game/online/game_time_bars.h"
#include "game/profile/profile_files.h"
#include "game/table/player_profile.h"
#include "game/table/profile_nickname.h"

namespace qv::game {

namespace {

constexpr double kFrameMs = 1000.0 / 30.0;

// A missing key or a value that is no string gives an empty text, so a malformed record does not
// throw here.
std::string textOf(const nlohmann::json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void Dominoes_player_online::drawOnlineBar(Canvas& canvas, const Dominoes_player& seat, double edgeX) {
  if (!timestampKnown) return;
  const int direction = seat.draw_dir == PlayerProfile::kLeft ? 0 : 1;
  // Under All Fives the score stands where the bar would: the bar goes below it.
  double barY = seat.y + kBarBelow;
  if (seat.rules == rules::Rules::AllFives) {
    const Rect points = seat.pointsBox();
    // The larger y wins, so the bar moves down only when the score box reaches past its usual
    // place.
    barY = std::max(barY, points.y + points.h + kBarGap);
  }
  onlineRoom_draw_bar_timestamp(canvas, edgeX, barY, kBarLimitMs, timestamp_ref - timestamp, direction, seat.scale);
  // Time passes by drawn frames, not by a clock: 30 drawings add 1000 ms to the elapsed time
  // shown.
  timestamp_ref += kFrameMs;
}

void Dominoes_player_online_you::drawGui(Canvas& canvas) {
  Dominoes_player_you::drawGui(canvas);
  drawOnlineBar(canvas, *this, pictureEdgeOnRowSide());
}

void Dominoes_player_online_other::drawGui(Canvas& canvas) {
  Dominoes_player::drawGui(canvas);
  drawOnlineBar(canvas, *this, pictureEdgeOnRowSide());
}

void Dominoes_player_online_other::loadProfile() {
  // This picture fills the seat while the read is under way and stays if the read fails.
  sprite = Profile_avatarPicture(game().canvas(), profile_files::kFirstAvatar);
  sprite_ok = sprite != kNoSprite;
  DatabaseClient& db = game().service<DatabaseClient>();
  read_request = db.read(db.mainInstance(), "Users/" + uid);
}

void Dominoes_player_online_other::async(const AsyncEvent& event) {
  Dominoes_player::async(event);
  if (event.kind == AsyncKind::Database && event.id == read_request) {
    // Cleared before the answer is handled, so the request counts as done on failure too.
    read_request = kNoRequest;
    if (event.status != AsyncStatus::Completed || !event.value.is_object()) {
      logLine("match", "the public record of " + uid + " could not be read; the seat keeps the default picture");
      return;
    }
    takeRecord(event.value);
  } else if (event.kind == AsyncKind::Image && event.id == photo_request) {
    photo_request = kNoRequest;
    takePhoto(event);
  }
}

void Dominoes_player_online_other::takeRecord(const nlohmann::json& record) {
  nickname = Profile_shownNickname(Profile_limitNickname(textOf(record, "nickname")));
  if (const std::string country = textOf(record, "country"); !country.empty()) spr_flag = Art_flag(game(), country);
  const std::string photo = textOf(record, "photo");
  if (photo.empty() || profile_files::isDefaultAvatar(photo)) {
    sprite = Profile_avatarPicture(game().canvas(), photo.empty() ? profile_files::kFirstAvatar : photo);
  } else if (Profile_isMinor(game())) {
    // An under-18 player sees no uploaded photo of another player.
    sprite = Profile_avatarPicture(game().canvas(), profile_files::kFirstAvatar);
  } else {
    // The sprite is left as it is until the photo arrives, so sprite_ok below still speaks of the
    // earlier picture.
    photo_request = loadRemotePicture(game(), photo, "photo_" + uid);
  }
  sprite_ok = sprite != kNoSprite;
}

void Dominoes_player_online_other::takePhoto(const AsyncEvent& event) {
  // A failed load, a value that is no object and a missing "sprite" all end as kNoSprite, which
  // keeps the current picture.
  const SpriteId picture = event.status == AsyncStatus::Completed && event.value.is_object()
                               ? event.value.value("sprite", kNoSprite)
                               : kNoSprite;
  if (picture == kNoSprite) return;
  sprite = picture;
  photoFromNet_ = true;
  sprite_ok = true;
}

void Dominoes_player_online_other::destroyed() {
  Dominoes_player::destroyed();
  // Only a sprite loaded for this seat is deleted; avatar pictures got from Profile_avatarPicture
  // are left on the canvas.
  if (photoFromNet_ && sprite != kNoSprite) game().canvas().deleteSprite(sprite);
  photoFromNet_ = false;
}

}  // namespace qv::game
