/*
 * Turns game events into log lines, with JSON for analytics and plain text for the crash log. Both
 * end in appendLogLine(), whose result is dropped, so a failed write never disturbs play.
 */
#include "game/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/game.h"
#include "engine/sys/clock.h"
#include "game/services/log_file.h"
#include "game/services/timestamp.h"

namespace qv::game {
namespace {

void logEvent(nlohmann::json event) {
  // The event is taken by value, so the time can be added here. dump() without an indent escapes
  // line breaks, which keeps one event on one line.
  event["time"] = Game::current().clock().nowMs();
  appendLogLine(kAnalyticsFile, event.dump());
}

// The level sits beside the event name, not under "params" as with the other events.
void logLevel(const char* name, int level) { logEvent({{"event", name}, {"level", level}}); }

}  // namespace

void Analytics_setCurrentScreen::create() {
  // One serves the whole run; a second one placed by a later screen bows out.
  if (game().world().count<Analytics_setCurrentScreen>() > 1) {
    destroy();
    return;
  }
  // Survives screen changes, so screenStart() runs for later screens as well.
  persistent = true;
}

void Analytics_setCurrentScreen::screenStart() { Analytics_logScreen(game().screen().name); }

void Analytics_logScreen(const std::string& screenName) {
  logEvent({{"event", "screen_view"}, {"params", {{"screen_name", screenName}}}});
}

void Analytics_logLogin(const std::string& method) {
  logEvent({{"event", "login"}, {"params", {{"method", method}}}});
}

void Analitycs_level_start(int level) { logLevel("level_start", level); }
void Analitycs_level_success(int level) { logLevel("level_success", level); }
void Analitycs_level_failed(int level) { logLevel("level_failed", level); }

void CrashLog_write(const std::string& text) {
  const double now = static_cast<double>(Game::current().clock().nowMs());
  appendLogLine(kCrashLogFile, timestamp_toString_ms(now) + " " + text);
}

}  // namespace qv::game
