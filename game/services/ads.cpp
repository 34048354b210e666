/*
 * Connects the game to the device's advertising client. The entity sets the client up on phones
 * and then reacts to its events, reloading a video once the last one is over. The free functions
 * reach the same client without needing the entity.
 */
#include "game/services/ads.h"

#include "engine/core/game.h"
#include "engine/sys/dialogs.h"
#include "game/services/device_platform.h"

namespace qv::game {
namespace {

AdvertisingClient& client() { return *Game::current().service<DevicePlatform>().ads; }

}  // namespace

void AdMob::create() {
  DevicePlatform& device = game().service<DevicePlatform>();
  // destroy() does not leave this method, so the return is needed to keep the set-up from running.
  if (!device.isPhone()) {
    destroy();
    return;
  }
  AdvertisingClient& ads = *device.ads;
  ads.initialise();
  ads.bannerInit(game().setting("ads_banner_unit"));
  ads.interstitialInit(game().setting("ads_interstitial_unit"));
  ads.rewardedInit(game().setting("ads_rewarded_unit"));
}

void AdMob::async(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Custom) return;
  const std::string& type = event.type;
  AdvertisingClient& ads = client();
  // Loading and the banner wait for this event, since create() has only asked for the start.
  if (type == ad_events::kInitialised) {
    ads.interstitialLoad();
    ads.rewardedLoad();
    Ads_adapter_banner_create();
  } else if (type == ad_events::kInterstitialDismissed || type == ad_events::kInterstitialShowFailed) {
    ads.interstitialLoad();
  } else if (type == ad_events::kRewardedDismissed || type == ad_events::kRewardedShowFailed) {
    // Closing or failing triggers the reload; an earned reward only shows the message.
    ads.rewardedLoad();
  } else if (type == ad_events::kRewardEarned) {
    game().dialogs().showMessage(kRewardMessage);
  }
}

void Ads_adapter_banner_create() { client().bannerCreate(AdMob::kAdaptiveBanner, true); }
void Ads_adapter_banner_destroy() { client().bannerDestroy(); }

void Ads_adapter_interstitial_show() {
  client().interstitialShow();
  client().interstitialLoad();
}

bool Ads_adapter_interstitial_isReady() { return client().interstitialIsReady(); }
void Ads_adapter_interstitial_load() { client().interstitialLoad(); }
void Ads_adapter_rewarded_show() { client().rewardedShow(); }
bool Ads_adapter_rewarded_isReady() { return client().rewardedIsReady(); }
void Ads_adapter_rewarded_load() { client().rewardedLoad(); }

}  // namespace qv::game
