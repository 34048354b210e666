#include "game/online/dominoes_online_matchmaking_viewer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/cloud/auth_client.h"
#include "engine/cloud/database_client.h"
#include "engine/cloud/remote_pictures.h"
#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/online/dominoes_online_matchmaking_controller.h"
#include "game/online/online_matchmaking_profile_age.h"
#include "game/online/online_matchmaking_rules.h"
#include "game/i18n/translator.h"
#include "game/services/sound_adapter.h"
#include "game/table/player_profile.h"
#include "game/ui/fonts.h"

namespace qv::game {

namespace {

constexpr const char* kLog = "lobby";
constexpr double kFramesPerSecond = 30;
const Colour kExcludedRed = Colour::rgb(255, 86, 72);

}  // namespace

void Dominoes_Online_Matchmaking_viewer::create() {
  OnlineRooms_viewer::create();
  xscale = yscale = kScale;
  auto made = game().create<PlayerProfile>(x, y);
  made->draw_dir = PlayerProfile::kAbove;
  made->xscale = made->yscale = kScale;
  // The marks are drawn over the badge: it stands one layer behind.
  made->depth = depth + 1;
  badge_ = made;
  Sound_Adapter_play(kSoundArrival, 0, false);
  setTimer(kReadTimer, 1);
}

PlayerProfile* Dominoes_Online_Matchmaking_viewer::badge() const { return badge_.get(); }

bool Dominoes_Online_Matchmaking_viewer::loaded() const {
  const PlayerProfile* b = badge();
  return b && b->sprite_ok;
}

void Dominoes_Online_Matchmaking_viewer::timer(int slot) {
  if (slot != kReadTimer || uid.empty()) return;
  if (PlayerProfile* b = badge()) {
    b->uid = uid;
    b->myUid = game().service<AuthClient>().userId();
  }
  DatabaseClient& db = game().service<DatabaseClient>();
  recordRead_ = db.read(db.mainInstance(), "Users/" + uid);
}

void Dominoes_Online_Matchmaking_viewer::async(const AsyncEvent& event) {
  if (event.kind == AsyncKind::Database && event.id == recordRead_) {
    recordRead_ = kNoRequest;
    if (event.status != AsyncStatus::Completed) {
      logLine(kLog, "the public record of " + uid + " could not be read; the portrait shows the built-in picture");
    }
    // A player who never published anything has no record: it reads as an empty one.
    readRecord(event.status == AsyncStatus::Completed && event.value.is_object() ? event.value : nlohmann::json::object());
    return;
  }
  if (event.kind == AsyncKind::Image && event.id == pictureLoad_) {
    pictureLoad_ = kNoRequest;
    const auto sprite = event.value.is_object() ? event.value.value("sprite", -1) : -1;
    if (event.status != AsyncStatus::Completed || sprite < 0) {
      logLine(kLog, "the photo of " + uid + " did not load; the portrait shows the built-in picture");
      showPicture(game().canvas().findSprite(kLobbyBuiltInPhoto));
      return;
    }
    downloaded_ = static_cast<SpriteId>(sprite);
    showPicture(downloaded_);
  }
}

void Dominoes_Online_Matchmaking_viewer::readRecord(const nlohmann::json& record) {
  const auto nick = record.find("nickname");
  nickname = nick != record.end() && nick->is_string() ? nick->get<std::string>() : "";
  photo = lobbyShownPhoto(record.value("photo", nlohmann::json()), OnlineMatchmaking_localAge(game()));
  PlayerProfile* b = badge();
  if (b) {
    b->nickname = nickname;
    const auto country = record.find("country");
    if (country != record.end() && country->is_string()) b->spr_flag = Art_flag(game(), country->get<std::string>());
  }
  if (lobbyPhotoIsBuiltIn(photo)) {
    showPicture(game().canvas().findSprite(photo));
    return;
  }
  pictureLoad_ = game().service<RemotePictures>().load(photo, "lobby_photo_" + uid);
}

void Dominoes_Online_Matchmaking_viewer::showPicture(SpriteId picture) {
  PlayerProfile* b = badge();
  if (!b) return;
  b->sprite = picture;
  b->sprite_ok = picture != kNoSprite;
}

bool Dominoes_Online_Matchmaking_viewer::showsExcluded() const {
  const auto* room = game().world().find<Dominoes_Online_Matchmaking_controller>().get();
  return !listed && room && lobbyShowsMarks(room->status, room->iAmAdmin());
}

void Dominoes_Online_Matchmaking_viewer::step() {
  if (PlayerProfile* b = badge()) {
    b->x = x;
    b->y = y;
    b->alpha = showsExcluded() ? kExcludedAlpha : 1;
  }
  if (timestamp_ref != lastRef_) {
    lastRef_ = timestamp_ref;
    refGrowth_ = 0;
  } else {
    refGrowth_ += 1000 / kFramesPerSecond;
  }
}

void Dominoes_Online_Matchmaking_viewer::destroyed() {
  if (PlayerProfile* b = badge()) b->destroy();
  if (downloaded_ != kNoSprite) game().canvas().deleteSprite(downloaded_);
}

void Dominoes_Online_Matchmaking_viewer::draw(Canvas& canvas) {
  const PlayerProfile* b = badge();
  const Rect box = b ? b->boundingBox() : boundingBox();
  const double left = box.x;
  const double bottom = box.y + box.h;
  drawMarks(canvas, left, bottom);
  drawPresence(canvas, left, bottom);
}

void Dominoes_Online_Matchmaking_viewer::drawMarks(Canvas& canvas, double left, double bottom) const {
  canvas.drawSprite(canvas.findSprite("Spr_mark_status"), 0, left, bottom, xscale, yscale);
  if (admin) canvas.drawSprite(canvas.findSprite("Spr_mark_admin"), 0, left, bottom, xscale, yscale);
  auto* room = game().world().find<Dominoes_Online_Matchmaking_controller>().get();
  if (!room || !lobbyShowsMarks(room->status, room->iAmAdmin())) return;
  if (listed && confirmed && !admin) {
    canvas.drawSprite(canvas.findSprite("Spr_mark_accepted"), 0, x, y, xscale, yscale);
  }
  if (showsExcluded()) {
    TextStyle red = normalText(canvas);
    red.colour = kExcludedRed;
    canvas.drawText(x, bottom + kExcludedBelowBadge, Trans("online_excluded"), red);
  }
}

void Dominoes_Online_Matchmaking_viewer::drawPresence(Canvas& canvas, double left, double bottom) const {
  if (!timestamp || !timestamp_ref) return;
  const SpriteId bar = canvas.findSprite("Spr_time_bar");
  const SpriteInfo* info = canvas.spriteInfo(bar);
  if (!info) return;
  const double late = static_cast<double>(*timestamp_ref - *timestamp) + refGrowth_;
  const double left_ = std::clamp(1 - late / static_cast<double>(kPresenceLimitMs), 0.0, 1.0);
  canvas.drawSpritePart(bar, 0, 0, 0, info->width * left_, info->height, left, bottom - info->height * yscale / 2,
                        xscale, yscale);
}

}  // namespace qv::game
