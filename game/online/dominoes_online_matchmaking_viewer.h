#pragma once
// A lobby portrait: a viewer portrait shown on the badge that reads the viewer's public record
// (photo, nickname above, flag; uploads withheld from a player under 18), with the status frame,
// the admin mark, the accepted mark or "Excluded", and the presence bar drawn over the badge.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "game/online/online_rooms_viewer.h"

namespace qv::game {

class RealTime_PlayerProfile;

class Dominoes_Online_Matchmaking_viewer : public OnlineRooms_viewer {
 public:
  static constexpr double kScale = 0.7;
  // "Excluded" stands this far below the badge's bottom edge, clear of the presence bar.
  static constexpr double kExcludedBelowBadge = 26;
  static constexpr double kExcludedAlpha = 0.5;
  static constexpr int kSoundArrival = 5;

  void create() override;
  void timer(int slot) override;
  void step() override;
  void draw(qv::Canvas& canvas) override;
  void destroyed() override;

  // The badge reading the public record; none until a frame after creation.
  RealTime_PlayerProfile* badge() const;
  // Whether the picture is there to show.
  bool loaded() const;
  std::string nickname() const;

 private:
  static constexpr int kBadgeTimer = 0;

  bool showsExcluded() const;
  void drawMarks(qv::Canvas& canvas, double left, double bottom) const;
  void drawPresence(qv::Canvas& canvas, double left, double bottom) const;

  qv::Ref<RealTime_PlayerProfile> badge_;
  // Server milliseconds the reference time has grown since the poll that set it.
  double refGrowth_ = 0;
  std::optional<std::int64_t> lastRef_;
};

}  // namespace qv::game
