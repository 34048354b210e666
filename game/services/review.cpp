/*
 * Asks for a store review at most once, remembered by a marker file.
 */
#include "game/services/review.h"

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"
#include "game/services/device_platform.h"

namespace qv::game {

void Review() {
  Game& game = Game::current();
  if (game.files().exists(kReviewFile)) return;
  DevicePlatform& device = game.service<DevicePlatform>();
  if (device.isPhone()) device.review->requestReview();
  // Written on any system, so later calls return at the top.
  if (!game.files().writeText(kReviewFile, "used"))
    logLine("review", "could not write file_review.txt; the prompt may be asked for again");
}

}  // namespace qv::game
