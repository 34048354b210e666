// The profile section played through taps and typed text against the embedded server: what
// the player types, picks and sets reaches the profile file and the public record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/input.h"
#include "engine/gfx/picture_decoder.h"
#include "engine/gfx/png_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "engine/sys/photo_picker.h"
#include "engine/testing/online_test_support.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/profile/geo_location.h"
#include "game/profile/popup_settings.h"
#include "game/profile/profile_section.h"
#include "game/profile/profile_section_buttons.h"
#include "game/profile/profile_section_choose.h"
#include "game/profile/profile_section_gallery.h"
#include "game/profile/profile_section_my_pic.h"
#include "game/profile/profile_section_name.h"
#include "game/profile/settings_age.h"
#include "game/profile/profile_files.h"
#include "game/table/realtime_player_profile.h"
#include "game/ui/gui_coordinates.h"
#include "game/ui/keyboard.h"
#include "game/ui/popup_ok.h"

namespace qv::game {
namespace {

using qv::testing::TestClient;
using nlohmann::json;

constexpr double kPicX = 360;
constexpr double kPicY = 500;
constexpr const char* kScreen = "ProfileSectionTest";

// Each client is a whole game driven from outside: taps, text and keys are queued in its script,
// and stepping frames plays them. The helpers return after the script has run dry, so a test can
// check the result of an input on its next line. Stored state is read back from the profile file
// and the database rather than from the entities, which shows that it really got there.
class ProfileSectionTest : public qv::testing::OnlineTest {
 protected:
  // With `signedIn` false the client has no user id yet, which lets a test change things first and
  // call signIn itself later. The settings go in as the client is made, before the section reads
  // them.
  TestClient& player(const std::string& name, json settings = json::object(), bool signedIn = true) {
    TestClient& c = addClient(name, "", std::move(settings));
    Game::Scope scope(*c.game);
    Art_registerAll(*c.game);
    if (signedIn) signIn(c);
    return c;
  }

  void openSection(TestClient& c) {
    Game& g = *c.game;
    // The section is built by the screen's own callback, so it appears through a screen change.
    // The tests look up its entities directly after this call, hence the frames stepped here.
    g.addScreen({kScreen, 720, 1280, [](Game& game) { ProfileSection_place(game, kPicX, kPicY); }});
    g.gotoScreen(kScreen);
    stepFrames(2);
  }

  // A profile whose settings are done, so that the age pop-up does not open over the section.
  void settledProfile(TestClient& c) {
    // The key "chat" matters by being there, not by its value: SettingsAutoOpen shows that a
    // stored 0 is enough to keep the pop-up shut. Removing a key here would let a pop-up cover the
    // section and hold back the presses of the tests.
    KeyValueMap map;
    map.set("nickname", std::string("Anonymous"));
    map.set("photo", std::string(profile_files::kFirstAvatar));
    for (const char* key : {"notifications", "sound"}) map.set(key, 1);
    map.set("age", 30);
    map.set("chat", 0);
    writeProfile(c, map);
  }

  void tapRoom(TestClient& c, double roomX, double roomY) {
    // The script takes GUI coordinates, while the section's entities live in the room. The
    // conversion functions take no game argument, so the scope has to name this client's game; a
    // test may run several clients.
    Game::Scope scope(*c.game);
    c.game->script().tap(X_toGUI(roomX), Y_toGUI(roomY));
    play(c);
  }

  // For pop-ups and their buttons, whose positions are GUI coordinates already and need no
  // conversion.
  void tapGui(TestClient& c, double guiX, double guiY) {
    c.game->script().tap(guiX, guiY);
    play(c);
  }

  // Steps until the client's script has been played.
  void play(TestClient& c) {
    // A failed ASSERT leaves just this helper, not the test that called it, so the test goes on
    // and may report further failures after this one.
    ASSERT_TRUE(stepUntil([&] { return c.game->script().idle(); }));
    stepFrames(1);
  }

  KeyValueMap profile(TestClient& c) {
    // A missing or unreadable file gives an empty map, so a comparison fails with a plain message
    // instead of the test reading an empty optional.
    return loadProtected(c.game->files(), profile_files::kProfile, c.game->setting("file_key")).value_or(KeyValueMap{});
  }

  void writeProfile(TestClient& c, const KeyValueMap& map) {
    ASSERT_TRUE(saveProtected(c.game->files(), profile_files::kProfile, map, c.game->setting("file_key")));
  }

  // The public record as the database holds it now (its writes reach it in order).
  json record(TestClient& c) {
    const AsyncEvent reply = replyTo(c, c.db().read(c.db().mainInstance(), c.record()));
    return reply.value;
  }

  template <class Kind>
  Kind* find(TestClient& c) {
    // Null when there is no such entity. The raw pointer does not keep the entity alive, so look
    // it up again after anything that may destroy it.
    return c.game->world().find<Kind>().get();
  }

  // Steps until a pop-up of the kind shows and has slid in.
  template <class Kind>
  Kind* waitForPopup(TestClient& c) {
    // A paused pop-up waits behind another, and one still sliding would be tapped where it no
    // longer is, so both must be over before its position is used. The lookup is repeated each
    // frame because the pop-up may not exist yet.
    Kind* shown = nullptr;
    const bool arrived = stepUntil([&] {
      shown = find<Kind>(c);
      return shown && !shown->paused && std::abs(shown->x - shown->goX) < 1;
    });
    // ASSERT cannot be used in a function that returns a value, so a timeout is recorded here and
    // null goes back; callers check for it before they use the pointer.
    EXPECT_TRUE(arrived);
    return arrived ? shown : nullptr;
  }

  void typeNickname(TestClient& c, const std::vector<std::string>& typed) {
    ProfileSection_name* name = find<ProfileSection_name>(c);
    ASSERT_NE(name, nullptr);
    // The first tap must open the entry before the text is queued, since text typed without it
    // would go nowhere; the assertion on `editing` stops the helper at that point. An empty
    // `typed` sends Enter alone, which is how the empty entry is tested.
    tapRoom(c, name->textX, name->textY);
    ASSERT_TRUE(name->editing);
    for (const std::string& piece : typed) c.game->script().text(piece);
    c.game->script().key(keys::Enter);
    play(c);
  }
};

// `name` serves both as the client's name and as the test's suffix, so it must be unique in the
// list and made of letters, digits or underscores, as GoogleTest demands.
struct TypedCase {
  const char* name;
  std::vector<std::string> typed;  // one piece a frame
  std::string stored;              // empty: the translated "Anonymous"
};

class NicknameEntry : public ProfileSectionTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(NicknameEntry, IsStoredAndPublished) {
  TestClient& c = player(GetParam().name);
  {
    Game::Scope scope(*c.game);
    // The stored nickname is the English "Anonymous", so finding the Spanish word afterwards
    // proves that finishing an empty entry translates it anew and does not just keep the old
    // value.
    Translator_setlanguage("es");
  }
  settledProfile(c);
  openSection(c);
  typeNickname(c, GetParam().typed);
  std::string expected = GetParam().stored;
  // An empty `stored` stands for the translated fallback, which is looked up here so that the test
  // does not repeat the translation table's text.
  if (expected.empty()) {
    Game::Scope scope(*c.game);
    expected = Trans("Anonymous");
    EXPECT_NE(expected, "Anonymous") << "the Spanish translation shows that it is translated";
  }
  EXPECT_FALSE(find<ProfileSection_name>(c)->editing);
  EXPECT_EQ(find<ProfileSection_name>(c)->nickname, expected);
  EXPECT_EQ(profile(c).text("nickname"), expected);
  EXPECT_EQ(record(c)["nickname"], expected);
}

// The limit is ten characters: the eleven letters of "Alexandrina" lose the last one, and the
// twelve of "Александрина" lose two. Those ten Cyrillic letters take twenty bytes in UTF-8, so a
// limit counted in bytes would cut the name to five letters.
INSTANTIATE_TEST_SUITE_P(
    Typed, NicknameEntry,
    ::testing::Values(
        TypedCase{"EleventhCharacterIsDropped", {"A", "l", "e", "x", "a", "n", "d", "r", "i", "n", "a"}, "Alexandrin"},
        TypedCase{"CyrillicIsCountedByCharacters", {"Александрина"}, "Александри"},
        TypedCase{"CyrillicTypedOneByOne", {"Ж", "е", "н", "я"}, "Женя"},
        TypedCase{"EmptyEntryIsTheTranslatedAnonymous", {}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// No profile is written first, so whatever the file holds afterwards was made by placing the
// section.
TEST_F(ProfileSectionTest, TheFirstPlacingMakesTheProfileAndPublishesItsNickname) {
  TestClient& c = player("first");
  openSection(c);
  EXPECT_EQ(profile(c).text("nickname"), "Anonymous");
  EXPECT_EQ(profile(c).text("photo"), profile_files::kFirstAvatar);
  // The record is polled because the publishing runs through the server and may take some frames;
  // the empty default covers a record that does not have the field yet.
  ASSERT_TRUE(stepUntil([&] { return record(c).value("nickname", "") == "Anonymous"; }));
}

TEST_F(ProfileSectionTest, WhatIsChosenBeforeTheSignInReachesTheRecordAfterIt) {
  TestClient& c = player("late", json::object(), false);
  settledProfile(c);
  KeyValueMap map = profile(c);
  // The starting avatar differs from the one picked below, so the record can show "Spr_profile_4"
  // just as a result of the pick.
  map.set("photo", std::string("Spr_profile_2"));
  writeProfile(c, map);
  openSection(c);
  typeNickname(c, {"Lola"});
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  tapRoom(c, pic->x, pic->y);
  ProfileSection_choose_default* fourth = nullptr;
  // The avatars slide in, so the wanted one is taken once it is within one unit of its goal; a tap
  // at an earlier position could miss it.
  ASSERT_TRUE(stepUntil([&] {
    c.game->world().each<ProfileSection_choose_default>([&](ProfileSection_choose_default& a) {
      if (a.avatar == "Spr_profile_4" && std::abs(a.x - a.goX) < 1) fourth = &a;
    });
    return fourth != nullptr;
  }));
  tapRoom(c, fourth->x, fourth->y);
  // Shows that both changes were made without a user id, which is the case under test; if the
  // client were signed in by now, the waiting record would not be used.
  EXPECT_TRUE(c.uid().empty());
  signIn(c);
  // Waiting fields go out in one update, so once the photo has arrived the nickname must be there
  // too and needs no polling of its own.
  ASSERT_TRUE(stepUntil([&] { return record(c).value("photo", "") == "Spr_profile_4"; }));
  EXPECT_EQ(record(c)["nickname"], "Lola");
}

TEST_F(ProfileSectionTest, ASecondPressFinishesTheEntryLikeEnter) {
  TestClient& c = player("second-press");
  settledProfile(c);
  openSection(c);
  ProfileSection_name* name = find<ProfileSection_name>(c);
  tapRoom(c, name->textX, name->textY);
  // No Enter follows the text: the next tap alone has to end the entry. The profile began with
  // "Anonymous", so "Olga" also shows that typed text replaces the old nickname and is not
  // appended to it.
  c.game->script().text("Olga");
  play(c);
  tapRoom(c, name->textX, name->textY);
  EXPECT_FALSE(name->editing);
  // The keyboard entity must go with the entry, or it would still take text after the nickname has
  // been stored.
  EXPECT_EQ(find<keyboard>(c), nullptr);
  EXPECT_EQ(profile(c).text("nickname"), "Olga");
  EXPECT_EQ(record(c)["nickname"], "Olga");
}

// The age pop-up, opened by itself for a profile that lacks its keys.
class AgeSetting : public ProfileSectionTest {
 protected:
  // The tests of this group write no profile, so the section finds its keys missing and opens the
  // pop-up without a tap.
  Popup_Settings* openAge(TestClient& c) {
    openSection(c);
    return waitForPopup<Popup_Settings>(c);
  }
  void press(TestClient& c, const Entity* arrow, int times) {
    // The arrows are on the GUI layer, so their positions are tapped unconverted. All taps are
    // queued before any is played, which needs a pop-up that has stopped moving, as waitForPopup
    // ensures.
    for (int i = 0; i < times; ++i) c.game->script().tap(arrow->x, arrow->y);
    play(c);
  }
};

TEST_F(AgeSetting, ArrowsKeepTheAgeBetween3And99) {
  TestClient& c = player("age");
  Popup_Settings* popup = openAge(c);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(profile(c).number("age"), profile_files::kDefaultAge) << "the keys are added as it opens";
  // The default age is 15, as the next test's three presses to 18 show. Twelve presses reach 3,
  // and the other eight must leave it there.
  press(c, popup->less.get(), 20);
  EXPECT_EQ(popup->age->age, Settings_age::kMinAge);
  EXPECT_EQ(profile(c).number("age"), Settings_age::kMinAge);
  // Two presses give exactly 5, so the extra presses at the lower end were dropped and not saved
  // up as a debt to be worked off first.
  press(c, popup->add.get(), 2);
  EXPECT_EQ(profile(c).number("age"), 5);
  // From 5, ninety-four presses reach 99 and the last six must change nothing.
  press(c, popup->add.get(), 100);
  EXPECT_EQ(popup->age->age, Settings_age::kMaxAge);
  EXPECT_EQ(profile(c).number("age"), Settings_age::kMaxAge);
}

TEST_F(AgeSetting, NoOnTheConfirmationReopensTheAgeWithTheStoredAge) {
  TestClient& c = player("confirm");
  Popup_Settings* popup = openAge(c);
  ASSERT_NE(popup, nullptr);
  press(c, popup->add.get(), 3);
  // The button sits at the pop-up's own x and at button_y. It leads to the confirmation, while the
  // age has been stored by the arrows already.
  tapGui(c, popup->x, popup->button_y);
  Popup_Settings_confimation* ask = waitForPopup<Popup_Settings_confimation>(c);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(find<Settings_age>(c), nullptr) << "the age entities go with their pop-up";
  EXPECT_EQ(ask->shownAge, 18);
  // On the confirmation, No lies 100 units left of the centre and Yes, tapped further down, 100
  // units right.
  tapGui(c, ask->x - 100, ask->button_y);
  Popup_Settings* again = waitForPopup<Popup_Settings>(c);
  ASSERT_NE(again, nullptr);
  // The reopened pop-up has new entities, so 18 can come just from the stored profile; going back
  // to the default would show 15.
  EXPECT_EQ(again->age->age, 18);
  tapGui(c, again->x, again->button_y);
  ask = waitForPopup<Popup_Settings_confimation>(c);
  ASSERT_NE(ask, nullptr);
  tapGui(c, ask->x + 100, ask->button_y);
  ASSERT_TRUE(stepUntil([&] { return find<Popup>(c) == nullptr; }));
  EXPECT_EQ(profile(c).number("age"), 18);
  // The fallback of -1 tells a missing "chat" from a stored 0. The key must exist after Yes, since
  // its absence is what opens the settings.
  EXPECT_EQ(profile(c).number("chat", -1), 0);
}

// `opens` is the outcome once no other pop-up is in the way; with `otherPopupFirst` the test also
// checks that nothing opens before that.
struct AutoOpenCase {
  const char* name;
  bool withChat;
  bool otherPopupFirst;
  bool opens;
};

class SettingsAutoOpen : public ProfileSectionTest, public ::testing::WithParamInterface<AutoOpenCase> {};

TEST_P(SettingsAutoOpen, OpensForAProfileWithoutChatOnceNoOtherPopupIsOpen) {
  TestClient& c = player(GetParam().name);
  // Complete apart from "chat", so that this one key decides the outcome.
  KeyValueMap map;
  map.set("nickname", std::string("Ana"));
  map.set("photo", std::string("Spr_profile_2"));
  map.set("age", 30);
  map.set("notifications", 1);
  map.set("sound", 1);
  if (GetParam().withChat) map.set("chat", 0);
  writeProfile(c, map);
  Ref<Popup_ok> other;
  if (GetParam().otherPopupFirst) {
    Game::Scope scope(*c.game);
    other = c.game->create<Popup_ok>(0, 0);
    // openSection changes the screen, and an entity that is not persistent would be lost with the
    // old one, leaving nothing to block the settings.
    other->persistent = true;
  }
  openSection(c);
  // That something does not open gives no event to wait for, so the test lets two seconds of
  // frames pass and then looks.
  stepFrames(Game::kFramesPerSecond * 2);
  EXPECT_EQ(find<Popup_Settings>(c) != nullptr, GetParam().opens && !GetParam().otherPopupFirst);
  if (!GetParam().otherPopupFirst) return;
  tapGui(c, other->x, other->button_y);
  stepFrames(Game::kFramesPerSecond * 2);
  // In the third case the first check expects no settings and this one expects them, so the
  // section has to keep trying while the other pop-up is open.
  EXPECT_EQ(find<Popup_Settings>(c) != nullptr, GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsAutoOpen,
                         ::testing::Values(AutoOpenCase{"WithoutChat", false, false, true},
                                           AutoOpenCase{"WithChat", true, false, false},
                                           AutoOpenCase{"WithoutChatBehindAnotherPopup", false, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileSectionTest, ADefaultAvatarAfterAGalleryPictureDeletesIt) {
  TestClient& c = player("avatar");
  settledProfile(c);
  // A picture one pixel wide is told from the built-in avatars by its sprite's width. It has to be
  // on disk before the section opens, because the picture is loaded then.
  ASSERT_TRUE(savePng(Image(1, 1, Colour::rgb(9, 9, 9)), *c.game->files().pathOf(profile_files::kOwnPicture)));
  openSection(c);
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(c.game->canvas().spriteInfo(pic->shown)->width, 1) << "the own picture shows";
  tapRoom(c, pic->x, pic->y);
  ProfileSection_choose_default* third = nullptr;
  ASSERT_TRUE(stepUntil([&] {
    c.game->world().each<ProfileSection_choose_default>([&](ProfileSection_choose_default& a) {
      if (a.avatar == "Spr_profile_3" && std::abs(a.x - a.goX) < 1) third = &a;
    });
    return third != nullptr;
  }));
  // By the time the avatar has arrived the picture is away from home. Avatars still take a press
  // then, unlike the nickname and the contact button.
  EXPECT_LT(pic->fade, ProfileSection_myPic::kAwayFade);
  tapRoom(c, third->x, third->y);
  // Deleting the file matters as much as storing the new name: a leftover own picture would be
  // found again when the section next opens.
  EXPECT_FALSE(c.game->files().exists(profile_files::kOwnPicture));
  EXPECT_EQ(profile(c).text("photo"), "Spr_profile_3");
  EXPECT_EQ(pic->shown, c.game->canvas().findSprite("Spr_profile_3"));
  EXPECT_EQ(record(c)["photo"], "Spr_profile_3");
  ASSERT_TRUE(stepUntil([&] { return find<ProfileSection_choice>(c) == nullptr; })) << "the choices slide away";
  // The fade nears 1 step by step, so the test accepts anything above 0.999 and does not wait for
  // exactly 1.
  ASSERT_TRUE(stepUntil([&] { return pic->fade > 0.999; })) << "the picture comes home";
}

TEST_F(ProfileSectionTest, TheChoiceClosesOnASecondPressOfThePicture) {
  TestClient& c = player("toggle");
  settledProfile(c);
  openSection(c);
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  tapRoom(c, pic->x, pic->y);
  EXPECT_EQ(c.game->world().count<ProfileSection_choice>(), 5);
  // The picture moves aside when the choice opens; waiting for it to settle makes the second tap
  // hit it at the position read on the next line.
  ASSERT_TRUE(stepUntil([&] { return std::abs(pic->x - pic->goX) < 1; }));
  tapRoom(c, pic->x, pic->y);
  // Closing has two ends that may come in different frames, so the loop waits until the choices
  // are gone and the picture is back at its starting x.
  ASSERT_TRUE(stepUntil([&] { return find<ProfileSection_choice>(c) == nullptr && std::abs(pic->x - kPicX) < 1; }));
}

TEST_F(ProfileSectionTest, WhileTheChoiceIsOpenOnlyThePictureChoicesAndStatisticsAct) {
  TestClient& c = player("away", {{"contact_address", "help@quorvel.example"}});
  settledProfile(c);
  int leaderboardOpened = 0;
  // The opener is replaced by a counter, which keeps the test on this screen. It holds a reference
  // to a local variable, so it must not be called once the test has returned.
  ProfileSection_setLeaderboardOpener(*c.game, [&](Game&) { ++leaderboardOpened; });
  openSection(c);
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  ProfileSection_name* name = find<ProfileSection_name>(c);
  ProfileSection_email* email = find<ProfileSection_email>(c);
  ProfileSection_statistics* statistics = find<ProfileSection_statistics>(c);
  tapRoom(c, pic->x, pic->y);
  // The buttons are held back from this fade downwards, so tapping them earlier could still work
  // and spoil the check.
  ASSERT_TRUE(stepUntil([&] { return pic->fade <= ProfileSection_myPic::kAwayFade; }));
  tapRoom(c, name->textX, name->textY);
  EXPECT_FALSE(name->editing);
  tapRoom(c, email->x, email->y);
  EXPECT_EQ(find<Popup_ok>(c), nullptr);
  tapRoom(c, statistics->x, statistics->y);
  EXPECT_EQ(leaderboardOpened, 1);
  tapRoom(c, pic->x, pic->y);
  // Passing the threshold is enough for the buttons to act again; the picture need not have
  // arrived home.
  ASSERT_TRUE(stepUntil([&] { return pic->fade > ProfileSection_myPic::kAwayFade; }));
  tapRoom(c, email->x, email->y);
  Popup_ok* contact = find<Popup_ok>(c);
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->text, "help@quorvel.example");
  tapRoom(c, statistics->x, statistics->y);
  EXPECT_EQ(leaderboardOpened, 1) << "an open pop-up holds the statistics button too";
}

// A picture file as the player's desktop holds it: larger than the profile's, not square.
std::string desktopPicture(const std::filesystem::path& folder) {
  // Neither square nor of the profile's size, so a square result of the right side proves that the
  // picture was reshaped and not just copied.
  Image picture(320, 240, Colour::rgb(30, 90, 200));
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 40; ++x) picture.set(x, y, Colour::rgb(250, 250, 0));
  const std::filesystem::path path = folder / "holiday.png";
  EXPECT_TRUE(savePng(picture, path));
  return path.string();
}

class GalleryPick : public ProfileSectionTest {
 protected:
  // The picker's answer must be set before this is called, because the tap on the gallery choice
  // asks for it. The choice slides in like the avatars, so it is tapped after it has arrived.
  void chooseGallery(TestClient& c) {
    ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
    tapRoom(c, pic->x, pic->y);
    ProfileSection_choose_gallery* gallery = nullptr;
    ASSERT_TRUE(stepUntil([&] {
      gallery = find<ProfileSection_choose_gallery>(c);
      return gallery && std::abs(gallery->x - gallery->goX) < 1;
    }));
    tapRoom(c, gallery->x, gallery->y);
  }

  int ownPictureSide(TestClient& c) {
    const auto path = c.game->files().pathOf(profile_files::kOwnPicture);
    // A missing, unreadable or non-square picture gives -1, so one comparison with the expected
    // side checks all three.
    const auto picture = loadPicture(path->string());
    return picture && picture->width() == picture->height() ? picture->width() : -1;
  }

  RealTime_PlayerProfile* badgeOf(TestClient& viewer, TestClient& owner, int viewerAge) {
    KeyValueMap map;
    map.set("age", viewerAge);
    // The viewer's age has to be in the profile before the badge exists, since it decides which
    // picture the badge will show. The uid is set before any frame is stepped, so the badge does
    // not run without it.
    writeProfile(viewer, map);
    Ref<RealTime_PlayerProfile> badge;
    {
      Game::Scope scope(*viewer.game);
      badge = viewer.game->create<RealTime_PlayerProfile>(100, 100);
      badge->uid = owner.uid();
    }
    EXPECT_TRUE(stepUntil([&] { return badge->sprite_ok; }));
    return badge.get();
  }
};

TEST_F(GalleryPick, UploadsTheShrunkPictureAndOthersSeeItByAge) {
  TestClient& c = player("picker");
  settledProfile(c);
  openSection(c);
  c.game->photoPicker().answerWith(desktopPicture(c.dataDir));
  chooseGallery(c);
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  // The local file comes first and the link in the record later, after the upload; each is awaited
  // separately, so a timeout tells which stage failed.
  ASSERT_TRUE(stepUntil([&] { return c.game->files().exists(profile_files::kOwnPicture); }));
  EXPECT_EQ(ownPictureSide(c), kOwnPictureSide);
  EXPECT_TRUE(c.game->files().exists(profile_files::kUploadPicture));
  EXPECT_EQ(c.game->canvas().spriteInfo(pic->shown)->width, kOwnPictureSide);
  ASSERT_TRUE(stepUntil([&] { return record(c).value("photo", "").starts_with("http"); }));
  ASSERT_TRUE(stepUntil([&] { return find<ProfileSection_choice>(c) == nullptr; })) << "the choice closes";

  TestClient& adultViewer = player("adult-viewer");
  RealTime_PlayerProfile* shown = badgeOf(adultViewer, c, 30);
  EXPECT_EQ(shown->nickname, "Anonymous");
  EXPECT_EQ(adultViewer.game->canvas().spriteInfo(shown->sprite)->width, kOwnPictureSide) << "the upload shows";

  // The same record gives the upload to a viewer of 30 and the first avatar to one of 12. The
  // exact age limit is not pinned down here.
  TestClient& young = player("young-viewer");
  RealTime_PlayerProfile* withheld = badgeOf(young, c, 12);
  EXPECT_EQ(withheld->sprite, young.game->canvas().findSprite(profile_files::kFirstAvatar));
}

TEST_F(GalleryPick, ACancelledPickChangesNothing) {
  TestClient& c = player("cancel");
  settledProfile(c);
  openSection(c);
  c.game->photoPicker().answerWith("");
  chooseGallery(c);
  // Nothing is expected to happen, so there is no condition to wait for; ten frames give a wrong
  // change the time to show.
  stepFrames(10);
  EXPECT_FALSE(c.game->files().exists(profile_files::kOwnPicture));
  EXPECT_EQ(record(c).value("photo", ""), "");
}

TEST_F(GalleryPick, AFileThatIsNoPictureKeepsTheOldOne) {
  TestClient& c = player("junk");
  settledProfile(c);
  openSection(c);
  // The name ends in .png although the content is text, so the file must be turned down by
  // decoding it and not by its ending.
  const std::filesystem::path junk = c.dataDir / "notes.png";
  std::ofstream(junk) << "not a picture";
  c.game->photoPicker().answerWith(junk.string());
  chooseGallery(c);
  stepFrames(10);
  EXPECT_FALSE(c.game->files().exists(profile_files::kOwnPicture));
  EXPECT_EQ(find<ProfileSection_myPic>(c)->shown, c.game->canvas().findSprite(profile_files::kFirstAvatar));
}

TEST_F(GalleryPick, APictureDroppedOntoTheWindowBecomesThePhoto) {
  TestClient& c = player("drop");
  settledProfile(c);
  openSection(c);
  // The drop works with the choice closed and without the picker, yet must end in the same square
  // picture and published link.
  c.game->script().drop(desktopPicture(c.dataDir));
  play(c);
  ASSERT_TRUE(stepUntil([&] { return record(c).value("photo", "").starts_with("http"); }));
  EXPECT_EQ(ownPictureSide(c), kOwnPictureSide);
}

struct GeoCase {
  const char* name;
  std::string roomsPath;  // appended to the server's address
  bool stored;
};

class Geolocation : public ProfileSectionTest, public ::testing::WithParamInterface<GeoCase> {};

TEST_P(Geolocation, KeepsTheCountryOnlyWhenTheServiceGivesOne) {
  TestClient& c = player(GetParam().name, {{"rooms_url", base() + GetParam().roomsPath}});
  settledProfile(c);
  openSection(c);
  // A failed request ends with the entity gone, an answered one with a country set. Accepting
  // either lets both cases use one loop, and the lookup is repeated because the entity may vanish
  // between frames.
  ASSERT_TRUE(stepUntil([&] { return find<GeoLocation>(c) == nullptr || !find<GeoLocation>(c)->country.empty(); }));
  const auto geo = loadProtected(c.game->files(), profile_files::kGeo, c.game->setting("file_key"));
  EXPECT_EQ(geo.has_value(), GetParam().stored);
  ProfileSection_myPic* pic = find<ProfileSection_myPic>(c);
  if (!GetParam().stored) {
    // Without a country there is no flag, and `geo` is empty, so the test must leave before
    // reading it below.
    EXPECT_EQ(pic->spr_flag, kNoSprite);
    return;
  }
  EXPECT_EQ(geo->text("country"), "US");
  Game::Scope scope(*c.game);
  EXPECT_EQ(pic->spr_flag, Art_flag(*c.game, "US"));
}

INSTANTIATE_TEST_SUITE_P(Replies, Geolocation,
                         ::testing::Values(GeoCase{"Answered", "/functions", true},
                                           GeoCase{"NotFound", "/no-such-service", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv::game
