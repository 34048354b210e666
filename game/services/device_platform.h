#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qv::game {

// The store's services that only phones have. On other systems the defaults log and do
// nothing; a phone build puts its own in DevicePlatform.
class AdvertisingClient {
 public:
  virtual ~AdvertisingClient() = default;
  virtual void initialise() = 0;
  virtual void bannerInit(const std::string& unitId) = 0;
  virtual void interstitialInit(const std::string& unitId) = 0;
  virtual void rewardedInit(const std::string& unitId) = 0;
  // sizeCode 6 is the adaptive banner; bottom: placed at the bottom of the screen.
  virtual void bannerCreate(int sizeCode, bool bottom) = 0;
  virtual void bannerDestroy() = 0;
  virtual void interstitialLoad() = 0;
  virtual void interstitialShow() = 0;
  virtual bool interstitialIsReady() const = 0;
  virtual void rewardedLoad() = 0;
  virtual void rewardedShow() = 0;
  virtual bool rewardedIsReady() const = 0;
};

class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;
  virtual void schedule(const std::string& id, std::int64_t dueMs, const std::string& title,
                        const std::string& text) = 0;
};

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  virtual void requestReview() = 0;
};

// Per-game: which system this is and the clients of its device services.
struct DevicePlatform {
  DevicePlatform();
  ~DevicePlatform();

  // "linux", "android", "ios" ...; tests may set another.
  std::string name;
  std::unique_ptr<AdvertisingClient> ads;
  std::unique_ptr<NotificationScheduler> notifications;
  std::unique_ptr<StoreReview> review;

  bool isPhone() const { return name == "android" || name == "ios"; }
};

// These services' events reach entities as AsyncEvent{kind Custom, type = one of these}.
namespace ad_events {
inline constexpr const char* kInitialised = "ads_initialised";
inline constexpr const char* kInterstitialDismissed = "ads_interstitial_dismissed";
inline constexpr const char* kInterstitialShowFailed = "ads_interstitial_show_failed";
inline constexpr const char* kRewardedDismissed = "ads_rewarded_dismissed";
inline constexpr const char* kRewardedShowFailed = "ads_rewarded_show_failed";
inline constexpr const char* kRewardEarned = "ads_reward_earned";
}  // namespace ad_events

}  // namespace qv::game
