/*
 * Supplies the default device services, which write to the log in place of acting. The constructor
 * installs one of each, so the three pointers are set from the start.
 */
#include "game/services/device_platform.h"

#include "engine/base/log.h"
#include "engine/sys/system.h"

namespace qv::game {
namespace {

// Ignores its arguments and logs a short note for each request.
class LoggingAds : public AdvertisingClient {
 public:
  void initialise() override { note("initialise"); }
  void bannerInit(const std::string&) override { note("banner set-up"); }
  void interstitialInit(const std::string&) override { note("interstitial set-up"); }
  void rewardedInit(const std::string&) override { note("rewarded video set-up"); }
  void bannerCreate(int, bool) override { note("banner"); }
  void bannerDestroy() override { note("banner removed"); }
  void interstitialLoad() override { note("interstitial load"); }
  void interstitialShow() override { note("interstitial shown"); }
  // Nothing is ever loaded here, so a caller that asks first finds no video to show.
  bool interstitialIsReady() const override { return false; }
  void rewardedLoad() override { note("rewarded video load"); }
  void rewardedShow() override { note("rewarded video shown"); }
  bool rewardedIsReady() const override { return false; }

 private:
  // Unit ids are settings that are never shown, so they are not logged either.
  static void note(const char* what) { logLine("ads", std::string(what) + " (no advertising on this system)"); }
};

class LoggingNotifications : public NotificationScheduler {
 public:
  // Only the id reaches the log; due time, title and text are dropped.
  void schedule(const std::string& id, std::int64_t, const std::string&, const std::string&) override {
    logLine("notifications", "would schedule " + id + " (no notifications on this system)");
  }
};

class LoggingReview : public StoreReview {
 public:
  void requestReview() override { logLine("review", "no store review prompt on this system"); }
};

}  // namespace

// Callers use ads, notifications and review without a null check, so a replacement must not be
// null either. The name is plain data, and changing it alone switches isPhone() without touching
// the clients.
DevicePlatform::DevicePlatform()
    : name(platformName()),
      ads(std::make_unique<LoggingAds>()),
      notifications(std::make_unique<LoggingNotifications>()),
      review(std::make_unique<LoggingReview>()) {}

DevicePlatform::~DevicePlatform() = default;

}  // namespace qv::game
