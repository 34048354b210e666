#pragma once
// A lobby portrait: a viewer portrait that reads the viewer's public record once and shows it on
// the player badge (photo, nickname above, flag), with the status frame, the admin mark, the
// accepted mark or "Excluded", and the presence bar drawn over the badge.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "game/online/online_rooms_viewer.h"

namespace qv::game {

class PlayerProfile;

class Dominoes_Online_Matchmaking_viewer : public OnlineRooms_viewer {
 public:
  static constexpr double kScale = 0.7;
  // "Excluded" stands this far below the badge's bottom edge, clear of the presence bar.
  static constexpr double kExcludedBelowBadge = 26;
  static constexpr double kExcludedAlpha = 0.5;
  static constexpr int kSoundArrival = 5;

  std::string nickname;
  // The picture shown: a built-in picture's name or the photo's address.
  std::string photo;

  void create() override;
  void timer(int slot) override;
  void async(const qv::AsyncEvent& event) override;
  void step() override;
  void draw(qv::Canvas& canvas) override;
  void destroyed() override;

  PlayerProfile* badge() const;
  // Whether the picture is there to show.
  bool loaded() const;

 private:
  static constexpr int kReadTimer = 0;

  void readRecord(const nlohmann::json& record);
  void showPicture(qv::SpriteId picture);
  bool showsExcluded() const;
  void drawMarks(qv::Canvas& canvas, double left, double bottom) const;
  void drawPresence(qv::Canvas& canvas, double left, double bottom) const;

  qv::Ref<PlayerProfile> badge_;
  qv::RequestId recordRead_ = qv::kNoRequest;
  qv::RequestId pictureLoad_ = qv::kNoRequest;
  qv::SpriteId downloaded_ = qv::kNoSprite;
  // Server milliseconds the reference time has grown since the poll that set it.
  double refGrowth_ = 0;
  std::optional<std::int64_t> lastRef_;
};

}  // namespace qv::game
