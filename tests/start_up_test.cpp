// The start-up, the first run, the main menu's online button and the update check, played through
// the player's taps by client games against the embedded server.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/cloud/database_client.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"
#include "engine/sys/dialogs.h"
#include "engine/testing/online_test_support.h"
#include "game/profile/popup_settings.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/match/match_autoplay.h"
#include "game/online/firebase_functions_call.h"
#include "game/online/onlinerooms_token_listener.h"
#include "game/profile/init_ok.h"
#include "game/profile/menu_button.h"
#include "game/profile/menu_online.h"
#include "game/profile/need_update.h"
#include "game/profile/online_press_count.h"
#include "game/profile/profile_files.h"
#include "game/profile/room_back.h"
#include "game/screens/client_screens.h"
#include "game/services/analytics.h"
#include "game/services/device_platform.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/popup_ok.h"
#include "game/ui/popup_wait.h"
#include "game/ui/screen_names.h"
#include "game/ui/translator_button.h"

namespace qv::game {
namespace {

using qv::testing::TestClient;
using nlohmann::json;

// An advertising client that only counts the interstitials shown.
class CountingAds final : public AdvertisingClient {
 public:
  // The count belongs to the fixture and is held by reference, so it carries on when one client is
  // removed and another started in its place.
  explicit CountingAds(int& shown) : shown_(shown) {}
  void initialise() override {}
  void bannerInit(const std::string&) override {}
  void interstitialInit(const std::string&) override {}
  void rewardedInit(const std::string&) override {}
  void bannerCreate(int, bool) override {}
  void bannerDestroy() override {}
  void interstitialLoad() override {}
  void interstitialShow() override { ++shown_; }
  // Reports an advertisement ready at any time, so a count that stays put in a test cannot come
  // from one still loading.
  bool interstitialIsReady() const override { return true; }
  void rewardedLoad() override {}
  void rewardedShow() override {}
  bool rewardedIsReady() const override { return false; }

 private:
  int& shown_;
};

// Fixture shared by the start-up tests. The helpers that use ASSERT_ return void, and a failed
// ASSERT_ leaves just the helper it stands in: the test body goes on, so the first failure
// reported is the one to look at.
class StartUpTest : public qv::testing::OnlineTest {
 protected:
  // A client started as the program starts: art, language, screens, then the start-up screen.
  // A second client of the same name is the same player starting the program again.
  TestClient& startClient(const std::string& name = "player", const std::string& base = "") {
    TestClient& client = addClient(name, base);
    Game& game = *client.game;
    Game::Scope scope(game);
    Art_registerAll(game);
    Translator_init();
    addClientScreens(game);
    // The counting client has to be in place before the start-up screen is entered and frames
    // begin to run.
    game.service<DevicePlatform>().ads = std::make_unique<CountingAds>(interstitials_);
    game.gotoScreen(screens::kInit);
    return client;
  }

  // Looks at the current screen at each step, so screens must be waited for in the order they
  // come. False means stepUntil gave up first.
  bool reaches(TestClient& client, const char* screen) {
    return stepUntil([&] { return client.game->screen().name == screen; });
  }

  // Entities hold room coordinates while the script taps in GUI coordinates, hence the conversion.
  // It takes no game argument, so the scope is opened first.
  void tapRoom(TestClient& client, double x, double y) {
    Game::Scope scope(*client.game);
    client.game->script().tap(X_toGUI(x), Y_toGUI(y));
  }

  // Taps the entity of type T that find returns, at its own position. No frames are stepped here:
  // callers step or wait afterwards to see the effect.
  template <class T>
  void tapEntity(TestClient& client) {
    auto entity = client.game->world().find<T>();
    ASSERT_TRUE(entity) << "nothing to tap on " << client.game->screen().name;
    tapRoom(client, entity->x, entity->y);
  }

  // Taps the OK of the pop-up in front once it has come to the centre.
  void confirmPopup(TestClient& client) {
    Popup_system* shown = nullptr;
    ASSERT_TRUE(stepUntil([&] {
      // Cleared at each step, since a pop-up found in an earlier step may have been destroyed by
      // the frames run since.
      shown = nullptr;
      client.game->world().each<Popup_system>([&](Popup_system& p) {
        // The first match wins. A pop-up that is paused, leaving or still sliding is passed over:
        // with goX at 360, an x of 359.5 counts as arrived and 358 does not.
        if (!shown && !p.paused && !p.exit_ && std::abs(p.x - p.goX) < 1) shown = &p;
      });
      return shown != nullptr;
    }));
    // An asking pop-up has its OK 100 to the right of its centre, the others in the middle: with x
    // at 360 the tap goes to 460 or to 360. Pop-ups are already in GUI coordinates, so nothing is
    // converted.
    const bool asks = dynamic_cast<Popup_ask*>(shown) != nullptr;
    client.game->script().tap(asks ? shown->x + 100 : shown->x, shown->button_y);
    client.game->stepFrames(2);
  }

  // A fresh profile opens the age setting by itself; it and its confirmation are answered here.
  void passTheAgeSetting(TestClient& client) {
    // The order matters: the confirmation is waited for after the settings pop-up has been
    // answered, and each is confirmed by its own tap.
    ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Popup_Settings>(); }));
    confirmPopup(client);
    ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Popup_Settings_confimation>(); }));
    confirmPopup(client);
    // Waits until no pop-up is left, because a menu button tapped under one does nothing.
    ASSERT_TRUE(stepUntil([&] { return !Popup_isOnIn(client); }));
  }

  // The language pop-up opens by itself on the first main menu; it is answered here.
  void passTheLanguageOffer(TestClient& client) {
    ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Translator_Popup>(); }));
    confirmPopup(client);
    ASSERT_TRUE(stepUntil([&] { return !Popup_isOnIn(client); }));
  }

  // Popup_isOn takes no game argument, so the scope picks the client whose pop-ups are counted.
  static bool Popup_isOnIn(TestClient& client) {
    Game::Scope scope(*client.game);
    return Popup_isOn() > 0;
  }

  // A request that fails gives false just as a missing record does, so this helper suits checks
  // that expect the record to be there.
  bool recordExists(TestClient& client) {
    const AsyncEvent reply = replyTo(client, client.db().exists(client.db().mainInstance(), client.record()));
    return reply.status == AsyncStatus::Completed && reply.value == true;
  }

  // Takes a fresh player through the first run to the main menu.
  void firstRun(TestClient& client) {
    ASSERT_TRUE(reaches(client, screens::kFirstTimeOpen));
    passTheAgeSetting(client);
    tapEntity<init_OK>(client);
    ASSERT_TRUE(reaches(client, screens::kMainMenu));
    passTheLanguageOffer(client);
  }

  // Whether the client's analytics log holds the record of a completed sign-in.
  static bool loggedTheSignIn(TestClient& client) {
    // A log that does not exist yet reads as empty text and so counts as no sign-in.
    const std::string log = client.game->files().readText(kAnalyticsFile).value_or("");
    // A plain text search: it relies on the log being written without a space after the colon.
    return log.find(R"("event":"login")") != std::string::npos;
  }

  // The value is raw JSON: 1 is a number, while 1 inside escaped quotes is a string. Write it
  // before the client starts, so that the start-up check finds it.
  void setDepressed(const std::string& value) {
    auto written = server_->operatorWrite("main", needUpdate::kVersionPath, value);
    ASSERT_TRUE(written) << written.error();
  }

  // Total over all clients of one test. GoogleTest builds a new fixture for each test, so it
  // starts from zero every time.
  int interstitials_ = 0;
};

TEST_F(StartUpTest, AFirstStartPassesTheFirstRunAndTheNextGoesStraightToTheMenu) {
  TestClient& first = startClient();
  ASSERT_TRUE(reaches(first, screens::kFirstTimeOpenLoading));
  ASSERT_TRUE(reaches(first, screens::kFirstTimeOpen));
  EXPECT_FALSE(first.uid().empty());
  passTheAgeSetting(first);
  tapEntity<init_OK>(first);
  ASSERT_TRUE(stepUntil([&] { return first.game->world().exists<Popup_wait>(); }));
  ASSERT_TRUE(reaches(first, screens::kMainMenu));
  EXPECT_FALSE(first.game->world().exists<Popup_wait>());
  EXPECT_TRUE(recordExists(first));
  // Copied before the client is removed, to compare with the identity the second start signs in
  // with.
  const std::string uid = first.uid();

  // The profile section makes the profile file; without it the player would be sent back here.
  {
    Game::Scope scope(*first.game);
    KeyValueMap profile;
    profile.set("nickname", std::string("Quorvel"));
    ASSERT_TRUE(saveProtected(first.game->files(), profile_files::kProfile, profile, first.game->setting("file_key")));
  }
  removeClient(first);
  TestClient& again = startClient();
  ASSERT_TRUE(reaches(again, screens::kMainMenu));
  EXPECT_FALSE(again.game->world().exists<init_OK>());
  // The menu can be reached before the sign-in has finished, so the identity is waited for.
  ASSERT_TRUE(stepUntil([&] { return !again.uid().empty(); }));
  EXPECT_EQ(again.uid(), uid);
  EXPECT_TRUE(stepUntil([&] { return loggedTheSignIn(again); })) << "the sign-in's completion is recorded";
}

// The wait ends however the record went missing: never published, or deleted since.
TEST_F(StartUpTest, TheOkWaitPublishesAMissingRecordAgainAndEnds) {
  TestClient& client = startClient();
  ASSERT_TRUE(reaches(client, screens::kFirstTimeOpen));
  const AsyncEvent published = replyTo(client, client.db().update(client.db().mainInstance(), client.record(), json{{"nickname", "Gone"}}));
  ASSERT_EQ(published.status, AsyncStatus::Completed);
  // The record holds the country the room service wrote, which the player may not delete: the
  // operator takes the whole record away.
  stepUntil([&] { return client.game->files().exists("GeoFile.dat"); });
  // Writing null deletes the whole record, the nickname published above included.
  auto removed = server_->operatorWrite("main", client.record(), "null");
  ASSERT_TRUE(removed) << removed.error();

  passTheAgeSetting(client);
  tapEntity<init_OK>(client);
  ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Popup_wait>(); }));
  // A second press while the wait is open does nothing more.
  tapEntity<init_OK>(client);
  ASSERT_TRUE(reaches(client, screens::kMainMenu));
  const AsyncEvent record = replyTo(client, client.db().read(client.db().mainInstance(), client.record() + "/nickname"));
  // The default nickname, not "Gone", shows that the record was published anew during the wait.
  EXPECT_EQ(record.value, profile_files::kDefaultNickname);
}

// The pause doubles from 15 frames: 15, 30, 60, 120. The fifth would be 240 but is held at 150.
// The row with 40 misses checks that the limit also holds where plain doubling would overflow an
// int.
TEST(InitOkPause, GrowsFromHalfASecondToFive) {
  struct Row {
    int misses;
    int frames;
  };
  for (const Row row : {Row{1, 15}, Row{2, 30}, Row{3, 60}, Row{4, 120}, Row{5, 150}, Row{40, 150}})
    EXPECT_EQ(init_OK_pauseFrames(row.misses), row.frames) << row.misses << " misses";
}

TEST_F(StartUpTest, TheOnlineButtonShowsAnAdvertisementFromItsFourthPressOnAcrossARestart) {
  // A pointer rather than a reference, because the restart inside the loop replaces the client.
  TestClient* client = &startClient();
  firstRun(*client);
  // Running totals, not counts per press: the first three presses add nothing, then each adds one,
  // so the sixth ends at 3.
  const int expected[] = {0, 0, 0, 1, 2, 3};
  for (int press = 0; press < 6; ++press) {
    if (press == 2) {
      // The program starts again between the second and the third press.
      Game::Scope scope(*client->game);
      KeyValueMap profile;
      // An empty profile is enough here: the file's presence lets the next start skip the first
      // run.
      ASSERT_TRUE(saveProtected(client->game->files(), profile_files::kProfile, profile, client->game->setting("file_key")));
      removeClient(*client);
      client = &startClient();
      ASSERT_TRUE(reaches(*client, screens::kMainMenu));
      // Without a finished sign-in the button would open a wait pop-up instead of going online at
      // once.
      ASSERT_TRUE(stepUntil([&] { return !client->uid().empty(); }));
    }
    ASSERT_TRUE(reaches(*client, screens::kMainMenu));
    client->game->stepFrames(2);
    tapEntity<Menu_online>(*client);
    ASSERT_TRUE(reaches(*client, screens::kOnline)) << "press " << press + 1;
    EXPECT_EQ(interstitials_, expected[press]) << "press " << press + 1;
    client->game->stepFrames(2);
    tapEntity<RoomBack>(*client);
  }
}

// With the sign-in service out of reach the online button waits behind a wait pop-up.
TEST_F(StartUpTest, TheOnlineButtonWaitsForTheSignIn) {
  {
    // This client is added without the start-up, just to leave files behind for the later client
    // of the same name.
    TestClient& earlier = addClient("offline");
    Game::Scope scope(*earlier.game);
    ASSERT_TRUE(saveProtected(earlier.game->files(), profile_files::kProfile, KeyValueMap{}, earlier.game->setting("file_key")));
    // Marks the language as asked, so its pop-up does not open over the menu and swallow the tap
    // on the online button.
    ASSERT_TRUE(saveProtected(earlier.game->files(), kLanguageAskedFile, KeyValueMap{}, earlier.game->setting("file_key")));
    removeClient(earlier);
  }
  TestClient& client = startClient("offline", "http://127.0.0.1:1");
  ASSERT_TRUE(reaches(client, screens::kMainMenu));
  client.game->stepFrames(2);
  tapEntity<Menu_online>(client);
  ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Popup_wait>(); }));
  // Further frames show that the wait holds, rather than being caught just before it ends.
  client.game->stepFrames(60);
  EXPECT_TRUE(client.game->world().exists<Popup_wait>());
  EXPECT_EQ(client.game->screen().name, screens::kMainMenu);
  // The press is counted when the button is tapped, even though the online screen has not been
  // reached.
  EXPECT_TRUE(client.game->files().exists(kOnlinePressCountFile));
  EXPECT_FALSE(loggedTheSignIn(client));
}

TEST_F(StartUpTest, ButtonsUnderAPopupDoNothing) {
  TestClient& client = startClient();
  firstRun(client);
  tapEntity<Menu_credits>(client);
  ASSERT_TRUE(stepUntil([&] { return client.game->world().exists<Popup_ok>(); }));
  client.game->stepFrames(3);
  tapEntity<Menu_online>(client);
  // Leaves time for a screen change, had the tap been taken.
  client.game->stepFrames(10);
  tapEntity<Menu_profile>(client);
  client.game->stepFrames(10);
  EXPECT_EQ(client.game->screen().name, screens::kMainMenu);
  EXPECT_EQ(interstitials_, 0);
  // The press under the pop-up was not counted either.
  EXPECT_FALSE(client.game->files().exists(kOnlinePressCountFile));
  confirmPopup(client);
  ASSERT_TRUE(stepUntil([&] { return !Popup_isOnIn(client); }));
  // The same button works once the pop-up is gone, which shows that the earlier tap was stopped by
  // the pop-up and not badly aimed.
  tapEntity<Menu_profile>(client);
  EXPECT_TRUE(reaches(client, screens::kProfile));
}

TEST(MenuCredits, NamesEachRoleOnItsOwnLine) {
  EXPECT_EQ(Menu_credits_text("Ana", "Boris"), "Project Manager/Programer:\nAna\n\nVizual Art:\nBoris");
}

// One row of the update check. The value is raw JSON, with a null pointer for a path left
// unwritten; the name becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct DepressedCase {
  const char* name;
  const char* value;
  bool shows;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const DepressedCase& row, std::ostream* out) { *out << row.name; }

class UpdateCheckTest : public StartUpTest, public ::testing::WithParamInterface<DepressedCase> {};

TEST_P(UpdateCheckTest, ShowsTheMessageAndThePopupOnlyForAnOlderBuild) {
  const DepressedCase& row = GetParam();
  if (row.value) setDepressed(row.value);
  TestClient& client = startClient();
  ASSERT_TRUE(reaches(client, screens::kFirstTimeOpen));
  // The checking entity goes away when it is done; looking for the pop-up earlier could take a
  // check still running for a negative answer.
  ASSERT_TRUE(stepUntil([&] { return !client.game->world().exists<needUpdate>(); }));
  client.game->stepFrames(2);
  EXPECT_EQ(client.game->world().exists<needUpdate_popup>(), row.shows);
  EXPECT_EQ(client.game->dialogs().isOpen(), row.shows);
}

// A value equal to this build's number already shows the message, zero does not, and a quoted 1 is
// a JSON string and is ignored.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateCheckTest,
                         ::testing::Values(DepressedCase{"Absent", nullptr, false},
                                           DepressedCase{"Zero", "0", false},
                                           DepressedCase{"ThisBuild", "1", true},
                                           DepressedCase{"Later", "7", true},
                                           DepressedCase{"NotANumber", "\"1\"", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A fresh client with --autoplay reaches the main menu headless, its profile published.
TEST_F(StartUpTest, AutoplayCarriesAFirstRunThrough) {
  TestClient& client = startClient();
  {
    Game::Scope scope(*client.game);
    // From here on the test taps nothing: the autoplay has to answer the pop-ups and press OK by
    // itself.
    client.game->create<Match_autoplay>(0, 0);
  }
  ASSERT_TRUE(reaches(client, screens::kMainMenu));
  EXPECT_TRUE(recordExists(client));
  EXPECT_TRUE(stepUntil([&] { return !Popup_isOnIn(client); }));
}

TEST_F(StartUpTest, RoomServiceCallsCarryTheListenersToken) {
  TestClient& client = startClient();
  ASSERT_TRUE(reaches(client, screens::kFirstTimeOpen));
  auto listener = client.game->world().find<OnlineRooms_TokenListener>();
  ASSERT_TRUE(listener);
  // The token arrives some frames after the listener exists, so it is waited for before the call
  // is made.
  ASSERT_TRUE(stepUntil([&] { return !listener->token.empty(); }));
  EXPECT_EQ(listener->token, client.auth().idToken());
  RequestId call = kNoRequest;
  {
    Game::Scope scope(*client.game);
    call = Firebase_Functions_callNamed("onlineRoom_search", json{{"CodeOrName", ""}});
  }
  const AsyncEvent reply = replyTo(client, call);
  EXPECT_TRUE(Firebase_Functions_succeeded(reply, call)) << reply.httpStatus << " " << reply.body;
  // The same good reply is refused for another request's id, so success depends on the id as well
  // as on the reply's content.
  EXPECT_FALSE(Firebase_Functions_succeeded(reply, call + 1));
}

}  // namespace
}  // namespace qv::game
