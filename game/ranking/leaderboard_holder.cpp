/*
 * Draws one ranking row and fetches its player's photo. The row is filled by take() after
 * creation, so a one-tick timer starts the work that depends on its values. The photo then comes
 * in up to two replies: the database gives its name, and a name that is not a built-in avatar is
 * loaded as a remote picture. The default avatar shows until something better arrives and whenever
 * a step fails. Downloaded sprites belong to the row and must be deleted by it, while built-in
 * ones must not, and photoFromNet_ tells them apart.
 */
#include "game/ranking/leaderboard_holder.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/cloud/database_client.h"
#include "engine/cloud/remote_pictures.h"
#include "engine/core/game.h"
#include "game/art/art_kit.h"
#include "game/profile/profile_files.h"
#include "game/table/realtime_player_profile.h"
#include "game/ui/fonts.h"
#include "game/ui/popup_scroll.h"

namespace qv::game {
namespace {

constexpr const char* kLog = "leaderboard";

// Offsets from the row's left edge and vertical centre.
constexpr double kPlaceX = 40;
constexpr double kPlaceAbove = 13;
// With a change to show, the place moves up from 13 to 30 px above the centre to leave room for
// the second line.
constexpr double kPlaceAboveChange = 30;
constexpr double kChangeBelow = 20;
constexpr double kPhotoX = 110;
constexpr double kPhotoSide = 66;
constexpr double kRingScale = 0.3;
constexpr double kNameX = 165;
// Higher than the 25 px the layout began with: there the name's lower letters touched its flag.
constexpr double kNameAbove = 32;
constexpr double kFlagX = 235;
constexpr double kFlagAbove = 5;
constexpr double kFlagScale = 0.5;
constexpr double kPointsRight = 460;
constexpr double kHighAbove = 10;
constexpr double kLowBelowHigh = 30;
// A long name shrinks to keep this far from the points, but no further than a readable size;
// past that it is cut short.
constexpr double kNameGap = 15;
constexpr double kSmallestName = 0.75;
constexpr const char* kEllipsis = "\u2026";

const Colour kGained = Colour::rgb(0, 128, 0);
const Colour kLost = Colour::rgb(255, 0, 0);

// Ydraw is the top of the item, so half the item size leads to its middle.
double centreOf(const Scroll_parent& item) { return item.Ydraw + popup_scroll::kItemSize / 2; }

// Drops the last UTF-8 character of `text`.
void dropLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  // The loop has removed the trailing bytes of a multi-byte character, and this removes its first
  // byte. A plain letter has no trailing bytes and goes here alone.
  if (!text.empty()) text.pop_back();
}

// `name` as it fits in `room` px: smaller, and if need be cut short with an ellipsis.
std::string fitName(const Canvas& canvas, TextStyle& style, const std::string& name, double room) {
  const double width = canvas.textWidth(name, style);
  // With no room at all the name is returned unchanged, since a scale taken from zero or less
  // would mean nothing.
  if (width <= room || room <= 0) return name;
  // In 180 px of room a name 200 px wide gets 0.9 and fits. One 300 px wide would need 0.6, is
  // held at 0.75 and still takes 225 px, so it is cut.
  const double scale = std::max(room / width, kSmallestName);
  style.xscale = style.yscale = scale;
  // The measured width is multiplied by the scale by hand here and below, so textWidth is taken to
  // give the unscaled width.
  if (width * scale <= room) return name;
  std::string cut = name;
  while (!cut.empty() && canvas.textWidth(cut + kEllipsis, style) * scale > room) dropLastCharacter(cut);
  return cut + kEllipsis;
}

}  // namespace

// Only copies values; what is derived from them waits for setUp(), so this has to be called before
// the timer fires.
void Leaderboard_holder::take(const LeaderboardRow& row) {
  userId = row.userId;
  googleId = row.googleId;
  userName = row.userName;
  userCity = row.userCity;
  userRating = row.userRating;
  userPlace = row.userPlace;
  rating_update_dif = row.rating_update_dif;
  own = row.own;
}

void Leaderboard_holder::create() {
  const Canvas& canvas = game().canvas();
  sprite = canvas.findSprite(kRowPicture);
  spr_ring_ = canvas.findSprite(kRingPicture);
  // The avatar is set at once, so the row has a picture before any reply.
  showDefaultPhoto();
  // The row's values are still unset at this point; the delay lets take() run first.
  setTimer(kSetUpTimer, 1);
}

void Leaderboard_holder::timer(int slot) {
  if (slot == kSetUpTimer) setUp();
}

void Leaderboard_holder::setUp() {
  frame = own ? kOwnFrame : 0;
  if (!userCity.empty()) spr_flag = Art_flag(game(), userCity);
  place_scale = Leaderboard_placeScale(userPlace);
  // Scale and split are worked out once here and not in each draw, so a later take() alone would
  // leave them stale.
  split_rating = Leaderboard_splitRating(userRating);
  readPhoto();
}

void Leaderboard_holder::readPhoto() {
  // The id becomes part of the database path below, so one that does not pass stops here and no
  // read is sent.
  if (!PlayerProfile_isUserId(googleId)) {
    logLine(kLog, "a ranking row has no usable player id: the default avatar shows");
    return;
  }
  DatabaseClient& db = game().service<DatabaseClient>();
  photo_request = db.read(db.mainInstance(), profile_files::kUsersNode + googleId + "/photo");
}

void Leaderboard_holder::async(const AsyncEvent& event) {
  // Replies are matched by kind as well as by id, since the row may wait for a database read and
  // then for a picture.
  if (event.kind == AsyncKind::Database && event.id == photo_request) {
    // The request is forgotten before its result is looked at, so a failed one is not left
    // waiting.
    photo_request = kNoRequest;
    if (event.status != AsyncStatus::Completed) return;  // the default avatar stays
    if (event.value.is_string()) photoNamed(event.value.get<std::string>());
  } else if (event.kind == AsyncKind::Image && event.id == picture_request_) {
    photoArrived(event);
  }
}

void Leaderboard_holder::photoNamed(const std::string& photo) {
  // An empty name keeps the default avatar.
  if (photo.empty()) return;
  if (profile_files::isDefaultAvatar(photo)) {
    releasePhoto();
    const SpriteId builtIn = game().canvas().findSprite(photo);
    // photoFromNet_ stays false after the release above, so this shared sprite is never deleted by
    // the row.
    if (builtIn != kNoSprite) spr_photo = builtIn;
    else showDefaultPhoto();
    return;
  }
  // When the game's own profile is a minor's, no remote picture is loaded and the default avatar
  // stays.
  if (Profile_isMinor(game())) return;
  picture_request_ = loadRemotePicture(game(), photo, "leaderboard_photo_" + googleId);
}

void Leaderboard_holder::photoArrived(const AsyncEvent& event) {
  picture_request_ = kNoRequest;
  // A failed load, a value that is not an object and a missing "sprite" entry all end as
  // kNoSprite, handled in one place below.
  const SpriteId picture = event.status == AsyncStatus::Completed && event.value.is_object()
                               ? event.value.value("sprite", kNoSprite)
                               : kNoSprite;
  releasePhoto();
  if (picture == kNoSprite) {
    showDefaultPhoto();
    return;
  }
  // RemotePictures hands the picture over with its origin at its centre.
  spr_photo = picture;
  // Set after releasePhoto(), which clears it; from here on the row owns the picture and deletes
  // it.
  photoFromNet_ = true;
}

void Leaderboard_holder::showDefaultPhoto() {
  releasePhoto();
  spr_photo = game().canvas().findSprite(profile_files::kFirstAvatar);
}

// Deletes the sprite only if it was downloaded. Both fields are reset, so calling this twice in a
// row, as some paths do, deletes nothing twice.
void Leaderboard_holder::releasePhoto() {
  if (photoFromNet_ && spr_photo != kNoSprite) game().canvas().deleteSprite(spr_photo);
  photoFromNet_ = false;
  spr_photo = kNoSprite;
}

// A downloaded photo would otherwise outlive its row.
void Leaderboard_holder::destroyed() { releasePhoto(); }

void Leaderboard_holder::drawInWindow(Canvas& canvas) {
  const double left = Xdraw;
  const double centre = centreOf(*this);
  if (sprite != kNoSprite) {
    // The row's background goes first, so everything else lies on top of it.
    canvas.drawSprite(sprite, static_cast<int>(frame), left, centre, 1, 1, 0, colours::white, alpha);
  }
  drawPlace(canvas, left, centre);
  drawPhoto(canvas, left, centre);
  drawName(canvas, left, centre);
  drawPoints(canvas, left, centre);
}

void Leaderboard_holder::drawPlace(Canvas& canvas, double left, double centre) const {
  TextStyle style = normalText(canvas);
  style.alpha = alpha;
  style.xscale = style.yscale = place_scale;
  const std::string change = Leaderboard_placeChangeText(rating_update_dif);
  // An empty change text means an unchanged place, so the text decides the layout too.
  canvas.drawText(left + kPlaceX, centre - (change.empty() ? kPlaceAbove : kPlaceAboveChange),
                  std::to_string(userPlace), style);
  if (change.empty()) return;
  TextStyle changeStyle = normalText(canvas);
  changeStyle.alpha = alpha;
  changeStyle.colour = rating_update_dif > 0 ? kGained : kLost;
  canvas.drawText(left + kPlaceX, centre + kChangeBelow, change, changeStyle);
}

void Leaderboard_holder::drawPhoto(Canvas& canvas, double left, double centre) const {
  const double cx = left + kPhotoX;
  if (spr_photo != kNoSprite) {
    // The stretched draw takes a corner, not the centre: 33 px each way from 110 makes the photo
    // span 77 to 143 from the row's left edge.
    canvas.drawSpriteStretched(spr_photo, 0, cx - kPhotoSide / 2, centre - kPhotoSide / 2, kPhotoSide,
                               kPhotoSide, colours::white, alpha);
  }
  // The ring is drawn after the photo so that it covers the photo's edge.
  if (spr_ring_ != kNoSprite) {
    canvas.drawSprite(spr_ring_, 0, cx, centre, kRingScale, kRingScale, 0, colours::white, alpha);
  }
}

double Leaderboard_holder::pointsWidth(const Canvas& canvas) const {
  const TextStyle big = bigText(canvas, HAlign::Right);
  // For a split rating only the thousands are measured, in the same large style drawPoints uses
  // for them; the two must change together.
  return canvas.textWidth(split_rating ? std::to_string(split_rating->high) : std::to_string(userRating), big) *
         big.xscale;
}

void Leaderboard_holder::drawName(Canvas& canvas, double left, double centre) const {
  TextStyle style = normalText(canvas, HAlign::Left);
  style.alpha = alpha;
  // With points 100 px wide the name gets 460 - 100 - 15 - 165 = 180 px.
  const double room = kPointsRight - pointsWidth(canvas) - kNameGap - kNameX;
  // fitName also sets the scale in style, which the same call then draws with. It takes style by
  // reference, and drawText must see the changed one.
  canvas.drawText(left + kNameX, centre - kNameAbove, fitName(canvas, style, userName, room), style);
  if (spr_flag != kNoSprite) {
    canvas.drawSprite(spr_flag, 0, left + kFlagX, centre - kFlagAbove, kFlagScale, kFlagScale, 0,
                      colours::white, alpha);
  }
}

void Leaderboard_holder::drawPoints(Canvas& canvas, double left, double centre) const {
  const double right = left + kPointsRight;
  TextStyle big = bigText(canvas, HAlign::Right);
  big.alpha = alpha;
  if (!split_rating) {
    // A rating below 1000 sits on the centre line by itself.
    canvas.drawText(right, centre, std::to_string(userRating), big);
    return;
  }
  canvas.drawText(right, centre - kHighAbove, std::to_string(split_rating->high), big);
  TextStyle low = normalText(canvas, HAlign::Right);
  low.alpha = alpha;
  // The last three digits end up 20 px below the centre, right-aligned under the thousands.
  canvas.drawText(right, centre - kHighAbove + kLowBelowHigh, split_rating->low, low);
}

void Leaderboard_holder_separation::create() { sprite = game().canvas().findSprite(kPicture); }

void Leaderboard_holder_separation::drawInWindow(Canvas& canvas) {
  if (sprite != kNoSprite) {
    // Placed like a row, from the same left edge and centre, so it lines up with its neighbours in
    // the list.
    canvas.drawSprite(sprite, 0, Xdraw, centreOf(*this), 1, 1, 0, colours::white, alpha);
  }
}

}  // namespace qv::game
