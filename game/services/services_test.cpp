/*
 * Checks sound, review, analytics, crash log, ads, notifications and screenshots against a test
 * game. Device services are replaced by recording fakes, and the platform name is set by hand, so
 * the phone and desktop paths both run on any machine. Input and events need a few frames before
 * their effect is checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/data_folder.h"
#include "engine/testing/scratch_folder.h"
#include "engine/sys/audio.h"
#include "engine/sys/clock.h"
#include "engine/sys/dialogs.h"
#include "game/i18n/translator.h"
#include "game/services/ads.h"
#include "game/services/analytics.h"
#include "game/services/device_platform.h"
#include "game/services/local_notifications.h"
#include "game/services/review.h"
#include "game/services/screenshot.h"
#include "game/services/sound_adapter.h"
#include "game/ui/popup_wait.h"
#include "game/ui/sound_switch.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

// A missing file counts as empty and gives no lines. A line that is not valid JSON makes parse()
// throw, which fails the test.
std::vector<nlohmann::json> jsonLines(Game& game, const char* file) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(game.files().readText(file).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Sound is on by default. The off state is kept as a file, and switching on removes it.
TEST(Sound, SwitchingOffWritesTheFileAndSilencesPlay) {
  TestGame g;
  EXPECT_TRUE(Sound_Adapter_get());
  EXPECT_EQ(Sound_Adapter_play(kSoundClick, 0, false), SoundHandle(kSoundClick));
  Sound_Adapter_set(false);
  EXPECT_FALSE(Sound_Adapter_get());
  EXPECT_EQ(g->files().readText(kSoundOffFile), "1");
  EXPECT_EQ(Sound_Adapter_play(kSoundClick, 0, false), std::nullopt);
  // Switching off a second time must leave sound off, so the call sets a state and does not toggle
  // it.
  Sound_Adapter_set(false);
  EXPECT_FALSE(Sound_Adapter_get());
  Sound_Adapter_set(true);
  EXPECT_TRUE(Sound_Adapter_get());
  EXPECT_FALSE(g->files().exists(kSoundOffFile));
}

TEST(Sound, TheWaitPopupsClockStaysSilentWhileSoundIsOff) {
  TestGame g;
  g.openScreen("screen", 450, 800);
  g->audio().addSound(kSoundClock, std::vector<std::int16_t>(22050, 1000), 22050);
  // The later check that the clock is playing needs a device, so the test is skipped without one.
  if (!g->audio().available()) GTEST_SKIP() << "no audio device, not even the dummy one";
  Sound_Adapter_set(false);
  auto wait = g->create<Popup_wait>(0, 0);
  EXPECT_FALSE(g->audio().isPlaying(kSoundClock));
  wait->destroy();
  Sound_Adapter_set(true);
  wait = g->create<Popup_wait>(0, 0);
  EXPECT_TRUE(g->audio().isPlaying(kSoundClock));
  wait->destroy();
  // Destroying the popup has to stop its clock as well.
  EXPECT_FALSE(g->audio().isPlaying(kSoundClock));
}

TEST(Sound, PressingTheSwitchTwiceRestoresSound) {
  TestGame g;
  g.openScreen("table", 450, 800);
  auto button = g->create<sound_gui>(300, 700);
  // Frame 1 stands for sound on and frame 0 for off.
  EXPECT_EQ(button->frame, 1);
  g->script().tap(300, 700);
  g.frames(2);
  EXPECT_FALSE(Sound_Adapter_get());
  EXPECT_EQ(button->frame, 0);
  EXPECT_TRUE(g->files().exists(kSoundOffFile));
  g->script().tap(300, 700);
  g.frames(2);
  EXPECT_TRUE(Sound_Adapter_get());
  EXPECT_EQ(button->frame, 1);
  EXPECT_FALSE(g->files().exists(kSoundOffFile));
}

TEST(Sound, TheRoomSwitchTakesPressesNearItAndItsStateAtCreation) {
  TestGame g;
  g.openScreen("menu", 450, 800);
  // Switched off before the button exists, so frame 0 shows that the state is read at creation.
  Sound_Adapter_set(false);
  auto button = g->create<sound>(100, 100);
  EXPECT_EQ(button->frame, 0);
  // A tap 60 to the side must miss and one 40 to the side must hit, so the reach to the right ends
  // somewhere between the two.
  g->script().tap(100 + 60, 100);
  g.frames(2);
  EXPECT_FALSE(Sound_Adapter_get());
  g->script().tap(100 + 40, 100);
  g.frames(2);
  EXPECT_TRUE(Sound_Adapter_get());
}

// Counts through a pointer to the test's own variable, so the number outlives the game that owns
// this object.
class CountingReview : public StoreReview {
 public:
  explicit CountingReview(int* count) : count_(count) {}
  void requestReview() override { ++*count_; }

 private:
  int* count_;
};

// Two calls in one run and one in a second run must add up to a single request.
TEST(Review, AskedForOnceInTheProgramsLife) {
  ScratchFolder data;
  int asked = 0;
  {
    // The inner block ends the first game before the second starts. Both use the same folder, so
    // only the marker file carries over.
    TestGame g(data.path().string());
    g->service<DevicePlatform>().name = "android";
    g->service<DevicePlatform>().review = std::make_unique<CountingReview>(&asked);
    Review();
    Review();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g->files().readText(kReviewFile), "used");
  }
  TestGame again(data.path().string());
  // Also a phone, so the marker is the only thing that can hold back the request.
  again->service<DevicePlatform>().name = "ios";
  again->service<DevicePlatform>().review = std::make_unique<CountingReview>(&asked);
  Review();
  EXPECT_EQ(asked, 1);
}

TEST(Review, WithoutAStorePromptTheMarkerIsStillWritten) {
  TestGame g;
  // Set explicitly, so the result does not depend on the machine running the test.
  g->service<DevicePlatform>().name = "linux";
  int asked = 0;
  g->service<DevicePlatform>().review = std::make_unique<CountingReview>(&asked);
  Review();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(g->files().exists(kReviewFile));
}

TEST(Analytics, ThreeScreensGiveThreeScreenViews) {
  TestGame g;
  g->clock().set(1'700'000'000'000);
  // Each screen places its own entity, as real screens do. The later ones destroy themselves, and
  // the first, being persistent, logs all three views.
  auto place = [](Game& game) { game.create<Analytics_setCurrentScreen>(0, 0); };
  g.openScreen("MainMenu", 450, 800, place);
  g.openScreen("vsCPU_chooseRules", 450, 800, place);
  g.openScreen("vsCPU_select", 450, 800, place);
  // A surviving duplicate would also show up as extra lines in the file.
  EXPECT_EQ(g->world().count<Analytics_setCurrentScreen>(), 1);
  auto lines = jsonLines(g.game(), kAnalyticsFile);
  ASSERT_EQ(lines.size(), 3u);
  const char* names[] = {"MainMenu", "vsCPU_chooseRules", "vsCPU_select"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i]["event"], "screen_view");
    EXPECT_EQ(lines[i]["params"]["screen_name"], names[i]);
    EXPECT_EQ(lines[i]["time"], 1'700'000'000'000);
  }
}

TEST(Analytics, LevelHooksWriteOneLineEach) {
  TestGame g;
  Analitycs_level_start(3);
  Analitycs_level_success(3);
  Analitycs_level_failed(kOnlineLevel);
  auto lines = jsonLines(g.game(), kAnalyticsFile);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_EQ(lines[0]["level"], 3);
  EXPECT_EQ(lines[1]["event"], "level_success");
  EXPECT_EQ(lines[2]["event"], "level_failed");
  EXPECT_EQ(lines[2]["level"], 777);
  // The clock is not set in this test, so only the type of the time is checked.
  EXPECT_TRUE(lines[2]["time"].is_number());
}

TEST(Analytics, TheFirstEventMakesTheDataFolder) {
  ScratchFolder parent;
  // The folder does not exist yet; appendLogLine() has to create it before the first write.
  TestGame g((parent.path() / "not-yet").string());
  Analitycs_level_start(1);
  EXPECT_EQ(jsonLines(g.game(), kAnalyticsFile).size(), 1u);
}

TEST(CrashLog, LinesCarryTheirTime) {
  TestGame g;
  // Time 0 makes the expected stamp 1970-01-01 00:00:00.
  g->clock().set(0);
  // JSON text is stored as it stands, after the time and a space.
  CrashLog_write(R"({"rules":2})");
  CrashLog_write("winner pop-up shown");
  EXPECT_EQ(g->files().readText(kCrashLogFile),
            "1970-01-01 00:00:00 {\"rules\":2}\n1970-01-01 00:00:00 winner pop-up shown\n");
}

// Counts what the game asks of the advertising service.
class FakeAds : public AdvertisingClient {
 public:
  std::vector<std::string> calls;
  void initialise() override { calls.push_back("init"); }
  void bannerInit(const std::string&) override { calls.push_back("banner init"); }
  void interstitialInit(const std::string&) override { calls.push_back("interstitial init"); }
  void rewardedInit(const std::string&) override { calls.push_back("rewarded init"); }
  void bannerCreate(int size, bool bottom) override {
    // Size and place go into the text, so a wrong argument shows up as a different call.
    calls.push_back("banner " + std::to_string(size) + (bottom ? " bottom" : " top"));
  }
  void bannerDestroy() override { calls.push_back("banner gone"); }
  void interstitialLoad() override { calls.push_back("interstitial load"); }
  void interstitialShow() override { calls.push_back("interstitial show"); }
  bool interstitialIsReady() const override { return true; }
  void rewardedLoad() override { calls.push_back("rewarded load"); }
  void rewardedShow() override { calls.push_back("rewarded show"); }
  bool rewardedIsReady() const override { return false; }
};

TEST(Ads, OnTheDesktopAdMobRemovesItselfAndTheAdaptersOnlyLog) {
  TestGame g;
  g->service<DevicePlatform>().name = "linux";
  auto admob = g->create<AdMob>(0, 0);
  // create() has already run when the handle is returned, so it is empty at once.
  EXPECT_FALSE(admob);
  Ads_adapter_interstitial_show();
  Ads_adapter_banner_create();
  EXPECT_FALSE(Ads_adapter_interstitial_isReady());
}

TEST(Ads, OnAPhoneTheServiceIsKeptLoaded) {
  TestGame g;
  auto ads = std::make_unique<FakeAds>();
  // The reference is taken before ownership moves to the game. The object itself stays where it
  // is, so the test can go on reading its calls.
  FakeAds& fake = *ads;
  g->service<DevicePlatform>().name = "android";
  g->service<DevicePlatform>().ads = std::move(ads);
  auto admob = g->create<AdMob>(0, 0);
  ASSERT_TRUE(admob);
  // No load may appear yet, because loading waits for the initialised event.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"init", "banner init", "interstitial init", "rewarded init"}));
  struct Case {
    const char* event;
    std::vector<std::string> calls;
  };
  // Pairs each event with the exact calls it must cause, in order. The last one is an event AdMob
  // does not handle, so it must cause none.
  const std::vector<Case> cases = {
      {ad_events::kInitialised, {"interstitial load", "rewarded load", "banner 6 bottom"}},
      {ad_events::kInterstitialDismissed, {"interstitial load"}},
      {ad_events::kInterstitialShowFailed, {"interstitial load"}},
      {ad_events::kRewardedDismissed, {"rewarded load"}},
      {ad_events::kRewardedShowFailed, {"rewarded load"}},
      {"ads_banner_loaded", {}},
  };
  for (const Case& c : cases) {
    fake.calls.clear();
    AsyncEvent e;
    // The kind keeps its default. AdMob ignores anything but Custom, so the cases rely on that
    // being the default.
    e.type = c.event;
    g->postAsync(e);
    g.frames(2);
    EXPECT_EQ(fake.calls, c.calls) << c.event;
  }
  fake.calls.clear();
  // Called directly, without an event, to check that showing is followed by a load.
  Ads_adapter_interstitial_show();
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"interstitial show", "interstitial load"}));
  EXPECT_TRUE(Ads_adapter_interstitial_isReady());
  EXPECT_FALSE(g->dialogs().isOpen());
  AsyncEvent reward;
  // Tested apart from the table because its effect is a dialog and not a call to the client.
  reward.type = ad_events::kRewardEarned;
  g->postAsync(reward);
  g.frames(2);
  EXPECT_TRUE(g->dialogs().isOpen());
}

class RecordingNotifications : public NotificationScheduler {
 public:
  struct Entry {
    std::string id;
    std::int64_t due;
    std::string title;
    std::string text;
  };
  std::vector<Entry> scheduled;
  void schedule(const std::string& id, std::int64_t due, const std::string& title,
                const std::string& text) override {
    // Stores copies, so the entries stay valid after the caller's strings are gone.
    scheduled.push_back({id, due, title, text});
  }
};

TEST(LocalNotifications, SixCallBacksOnAPhoneNoneElsewhere) {
  TestGame g;
  // Both the entity and the checks below call Trans(), so the translator is set up first.
  Translator_init();
  auto recorder = std::make_unique<RecordingNotifications>();
  RecordingNotifications& rec = *recorder;
  g->service<DevicePlatform>().notifications = std::move(recorder);
  // The recorder is already in place here, so an empty list shows that the entity scheduled
  // nothing on a desktop system.
  g->service<DevicePlatform>().name = "linux";
  EXPECT_FALSE(g->create<LocalNotifications_>(0, 0));
  EXPECT_TRUE(rec.scheduled.empty());

  g->service<DevicePlatform>().name = "ios";
  g->clock().set(1'000'000);
  g->create<LocalNotifications_>(0, 0);
  ASSERT_EQ(rec.scheduled.size(), 6u);
  const int days[] = {1, 2, 3, 4, 5, 10};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rec.scheduled[i].id, "notification_day_" + std::to_string(days[i]));
    // With the clock at 1,000,000, day 1 is due at 87,400,000.
    EXPECT_EQ(rec.scheduled[i].due, 1'000'000 + days[i] * 86'400'000LL);
    EXPECT_EQ(rec.scheduled[i].title, "Quorvel");
    EXPECT_EQ(rec.scheduled[i].text, Trans(rec.scheduled[i].id));
    // A text equal to its id would mean that the player sees the key and not a message.
    EXPECT_NE(rec.scheduled[i].text, rec.scheduled[i].id);
  }
}

TEST(Screenshot, KeyPSavesNumberedPicturesInTheDataFolder) {
  TestGame g(/*pixels=*/true);
  g.openScreen("menu", 450, 800, [](Game& game) { game.create<Screenshot>(0, 0); });
  g->script().key('p');
  // The key is noted in step() and the picture saved in a later beginStep(), so one frame would
  // not be enough.
  g.frames(3);
  EXPECT_TRUE(g->files().exists("Screenshoot_0.png"));
  // Another key must not save anything; if it did, a picture numbered 2 would appear.
  g->script().key('x');
  g->script().key('p');
  g.frames(3);
  EXPECT_TRUE(g->files().exists("Screenshoot_1.png"));
  EXPECT_FALSE(g->files().exists("Screenshoot_2.png"));
  // A second screen placing its own keeps one taker of the key.
  g.openScreen("other", 450, 800, [](Game& game) { game.create<Screenshot>(0, 0); });
  EXPECT_EQ(g->world().count<Screenshot>(), 1);
}

}  // namespace
}  // namespace qv::game
