#pragma once
// The score service's client, one for the whole run: it logs the player in, delivers points
// (keeping those whose delivery may be retried), asks for rankings and hands their rows to the
// leaderboard, and once after its first login checks the server's day for the daily reward.

#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"
#include "engine/net/score_request.h"
#include "game/profile/profile_files.h"

namespace qv::game {

class OnlinePoints_controller : public qv::Entity {
 public:
  static constexpr const char* kLoginFile = "Leaderboard_logIn.dat";
  static constexpr const char* kPendingFile = "Leaderboard_pendingPoints.dat";
  static constexpr const char* kLastDayFile = "DailyDay_lastday.data";
  static constexpr const char* kStreakFile = "DailyReward.dat";
  static constexpr const char* kGeoFile = profile_files::kGeo;
  static constexpr const char* kProfileFile = profile_files::kProfile;
  static constexpr std::int64_t kNoUser = -4;
  static constexpr int kWaitFrames = 30;
  static constexpr double kErrorHeight = 656;

  std::int64_t appId = 0;
  std::int64_t userId = kNoUser;
  std::string userCity;
  bool first_login = true;
  std::size_t range_top = 0;
  std::int64_t range_center = 0;
  // Request id -> the body that was sent.
  std::map<RequestId, nlohmann::json> map_request_addScore;
  std::map<RequestId, nlohmann::json> map_request_getTopScore;
  std::string myUid;
  std::string myNickname;

  void create() override;
  void timer(int slot) override;
  void async(const AsyncEvent& event) override;

  void addScore(std::int64_t points);
  void getTopScore(const std::string& period, const std::string& country);
  void logIn(const std::string& nickname, const std::string& country, const std::string& uid);

 private:
  static constexpr int kLoginTimer = 0;
  // A reward due while the player is still making the profile waits for the first run's end.
  static constexpr int kRewardTimer = 1;
  static constexpr int kRewardPollFrames = 30;

  bool prerequisitesMet();
  // Sends a signed call with the current id token; kNoRequest when there is no service address.
  RequestId send(qv::ScoreCall call, const nlohmann::json& fields);
  void onLogin(const AsyncEvent& reply);
  void onDelivery(const AsyncEvent& reply, const nlohmann::json& sent);
  void onRanking(const AsyncEvent& reply, const nlohmann::json& sent);
  void onServerTime(const AsyncEvent& reply);
  void askServerTime();
  void openRewardWhenFree();
  void retryLoginLater();
  void keepPoints(std::int64_t points);
  std::int64_t takePendingPoints();
  // The player's place change at this ranking, with its place file written anew.
  std::int64_t notePlace(const std::string& country, const std::string& period, std::int64_t place);
  void showError(const std::string& title, const std::string& text);

  std::string fileKey() const;

  RequestId loginRequest_ = kNoRequest;
  RequestId timeRequest_ = kNoRequest;
  static constexpr std::chrono::milliseconds kFirstLoginPause{1000};
  static constexpr std::chrono::milliseconds kLongestLoginPause{30000};
  // The pause before the next login after a failed one: it doubles up to the longest.
  std::chrono::milliseconds loginPause_ = kFirstLoginPause;
};

// The single controller's calls; with no controller they do nothing (the uuid and hash are "").
void Leaderboard_getTopScore(const std::string& period, const std::string& country);
void Leaderboard_logIn(const std::string& userName, const std::string& userCity,
                       const std::string& uid, const std::string& photoUrl);
std::string Leaderboard_getUuid();
std::string Leaderboard_getHash(const std::string& uuid);
// The time part of a uuid now: the game's clock in UTC+4 as 14 digits.
std::string getCurrentTime();

}  // namespace qv::game
