#pragma once

#include "engine/core/entity.h"

namespace qv::game {

// Starts the advertising service and keeps an interstitial and a rewarded video loaded.
// On systems without it (anything but Android and iOS) it removes itself at once.
class AdMob : public qv::Entity {
 public:
  static constexpr int kAdaptiveBanner = 6;
  static constexpr const char* kRewardMessage = "User Earned Reward";

  void create() override;
  void async(const qv::AsyncEvent& event) override;
};

void Ads_adapter_banner_create();
void Ads_adapter_banner_destroy();
// Shows the loaded interstitial and asks for the next one at once.
void Ads_adapter_interstitial_show();
bool Ads_adapter_interstitial_isReady();
void Ads_adapter_interstitial_load();
void Ads_adapter_rewarded_show();
bool Ads_adapter_rewarded_isReady();
void Ads_adapter_rewarded_load();

}  // namespace qv::game
