/*
 * Schedules a fixed set of reminders when the entity is created on a phone.
 */
#include "game/services/local_notifications.h"

#include <string>

#include "engine/core/game.h"
#include "engine/sys/clock.h"
#include "game/i18n/translator.h"
#include "game/services/device_platform.h"

namespace qv::game {
namespace {

constexpr int kDays[] = {1, 2, 3, 4, 5, 10};
constexpr std::int64_t kDayMs = 86'400'000;

}  // namespace

void LocalNotifications_::create() {
  DevicePlatform& device = game().service<DevicePlatform>();
  if (!device.isPhone()) {
    destroy();
    return;
  }
  const std::int64_t now = game().clock().nowMs();
  for (int day : kDays) {
    // The id also serves as the translation key. Day 2 gives "notification_day_2", due 172,800,000
    // ms after now, which is read once for all.
    const std::string id = "notification_day_" + std::to_string(day);
    device.notifications->schedule(id, now + day * kDayMs, kTitle, Trans(id));
  }
}

}  // namespace qv::game
