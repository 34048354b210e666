#pragma once
// The rows of the leaderboard's scroll list: one player's place, photo, name, flag and points,
// and the separator that marks a jump in the places.

#include <cstdint>
#include <string>

#include "engine/base/async_event.h"
#include "game/ranking/leaderboard_figures.h"
#include "game/ranking/leaderboard_rows.h"
#include "game/ui/scroll_holder.h"

namespace qv::game {

// One player's row. The fields are set right after creating it; one frame later it looks up its
// flag, works out how its numbers show and reads the player's photo from the public record
// ("Users/<googleId>/photo"). A built-in avatar name shows that avatar; an address is fetched
// through RemotePictures (so only http and https, within its size limits, and never for a viewer
// under 18); whatever cannot be shown leaves the first default avatar.
class Leaderboard_holder : public Scroll_holder_GUI {
 public:
  static constexpr const char* kRowPicture = "Spr_leaderboard_row";
  static constexpr const char* kRingPicture = "Spr_ring";
  static constexpr int kOwnFrame = 1;

  std::int64_t userId = 0;
  std::string googleId;
  std::string userName;
  std::string userCity;
  std::int64_t userRating = 0;
  std::int64_t userPlace = 0;
  std::int64_t rating_update_dif = 0;
  bool own = false;

  qv::SpriteId spr_flag = qv::kNoSprite;
  qv::SpriteId spr_photo = qv::kNoSprite;
  qv::RequestId photo_request = qv::kNoRequest;
  double place_scale = 1;
  std::optional<SplitRating> split_rating;

  // The row's fields from a ranking row.
  void take(const LeaderboardRow& row);

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;
  void drawInWindow(qv::Canvas& canvas) override;
  void destroyed() override;

  // Whether the photo shown came from an address (and so is released with the row).
  bool photoFromNet() const { return photoFromNet_; }

 private:
  static constexpr int kSetUpTimer = 0;

  void setUp();
  void readPhoto();
  void photoNamed(const std::string& photo);
  void photoArrived(const qv::AsyncEvent& event);
  void showDefaultPhoto();
  void releasePhoto();

  void drawPlace(qv::Canvas& canvas, double left, double centre) const;
  void drawPhoto(qv::Canvas& canvas, double left, double centre) const;
  void drawName(qv::Canvas& canvas, double left, double centre) const;
  // How wide the points' big figure is drawn.
  double pointsWidth(const qv::Canvas& canvas) const;
  void drawPoints(qv::Canvas& canvas, double left, double centre) const;

  qv::RequestId picture_request_ = qv::kNoRequest;
  bool photoFromNet_ = false;
  qv::SpriteId spr_ring_ = qv::kNoSprite;
};

// A gap in the places: only its picture.
class Leaderboard_holder_separation : public Scroll_holder_GUI {
 public:
  static constexpr const char* kPicture = "Spr_leaderboard_separator";

  void create() override;
  void drawInWindow(qv::Canvas& canvas) override;
};

}  // namespace qv::game
