#pragma once

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

// Analytics events go, one JSON line each with the time in milliseconds, to this file in the
// data folder.
inline constexpr const char* kAnalyticsFile = "analytics.log";
// The free-text lines that would travel with a crash report.
inline constexpr const char* kCrashLogFile = "crash.log";
// The stage number the level hooks receive for an online match.
inline constexpr int kOnlineLevel = 777;

// Placed on a screen (persistent, so one serves every screen): at the start of every screen
// it logs "screen_view" with {"screen_name": the screen's name}.
class Analytics_setCurrentScreen : public qv::Entity {
 public:
  void create() override;
  void screenStart() override;
};

void Analytics_logScreen(const std::string& screenName);
// "login" with {"method": method}: the player is signed in.
void Analytics_logLogin(const std::string& method);
void Analitycs_level_start(int level);
void Analitycs_level_success(int level);
void Analitycs_level_failed(int level);

// Adds a line to the crash-report log.
void CrashLog_write(const std::string& text);

}  // namespace qv::game
