#pragma once
// The portrait of one viewer of a room: who it is, whether the admin keeps it in the match,
// whether it has confirmed, whether it is the admin, and how fresh its latest poll is against the
// newest one. Until the public-record reader is on this side, the badge names the uid.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/entity.h"

namespace qv::game {

class OnlineRooms_viewer : public qv::Entity {
 public:
  static constexpr double kRadius = 60;
  // A poll this old fills the presence bar.
  static constexpr std::int64_t kPresenceLimitMs = 10000;

  std::string uid;
  bool listed = true;
  bool confirmed = false;
  bool admin = false;
  std::optional<std::int64_t> timestamp;
  std::optional<std::int64_t> timestamp_ref;

  void create() override;
  void draw(qv::Canvas& canvas) override;

  // The drawn width, for the admin's press that leaves a viewer out.
  double drawnWidth() const { return 2 * kRadius * xscale; }
};

}  // namespace qv::game
