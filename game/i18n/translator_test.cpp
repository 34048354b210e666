/*
 * Runs the translator inside whole test games, by direct calls and by taps on the language pop-up
 * and its flags. A newly built test game is the current one, so the free functions act on it
 * without being handed a game. A restart is played by building two games one after the other over
 * the same scratch folder. The checks look at the texts and the index in memory, and in places at
 * the stored file as well.
 */
#include "game/i18n/translator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "engine/testing/scratch_folder.h"
#include "game/art/art_kit.h"
#include "game/ui/sound_switch.h"
#include "game/ui/translator_button.h"
#include "game/services/sound_adapter.h"
#include "game/testing/test_game.h"
#include "game/ui/view_scaler_controller.h"

namespace qv::game {
namespace {

using testing::TestGame;

// Reads the file itself and not the translator's memory, so a test can tell a stored choice from
// one that is only shown.
std::string storedLanguage(Game& game) {
  auto map = loadProtected(game.files(), kLanguageFile, game.setting("file_key"));
  return map ? map->text("selected") : "<none>";
}

TEST(Translator, FirstStartStoresEnglishAndLoadsItBeforeAnyScreen) {
  TestGame g;
  EXPECT_FALSE(g->files().exists(kLanguageFile));
  Translator_init();
  EXPECT_EQ(storedLanguage(g.game()), "en");
  EXPECT_EQ(Translator_ISO_639(), "en");
  EXPECT_EQ(Translator_index(), 0);
  EXPECT_EQ(Trans("idioms"), "Language");
}

TEST(Translator, TheChosenLanguageComesBackAfterARestart) {
  // Declared outside the block so that the folder outlives the first game, which ends before the
  // second one opens the same data.
  ScratchFolder data;
  {
    TestGame g(data.path().string());
    Translator_init();
    Translator_setlanguage("ru");
    EXPECT_EQ(Translator_index(), 2);
    EXPECT_EQ(Trans("idioms"), "Язык");
  }
  TestGame again(data.path().string());
  Translator_init();
  EXPECT_EQ(Translator_ISO_639(), "ru");
  EXPECT_EQ(Translator_index(), 2);
  EXPECT_EQ(Trans("you"), "Вы");
}

TEST(Translator, AStoredCodeWithoutAFileFallsBackToEnglish) {
  TestGame g;
  KeyValueMap map;
  map.set("selected", std::string("fr"));
  // Written with the file name and key the translator uses, so the start finds a readable file
  // that names a language without texts.
  ASSERT_TRUE(saveProtected(g->files(), kLanguageFile, map, g->setting("file_key")));
  Translator_init();
  EXPECT_EQ(Trans("idioms"), "Language");
  EXPECT_EQ(Translator_ISO_639(), "en");
  EXPECT_EQ(Translator_index(), 0);
  // Choosing a language that has no file changes nothing.
  Translator_setlanguage("de");
  // The refused "de" must not reach the file either, or the next start would find it there.
  EXPECT_EQ(storedLanguage(g.game()), "en");
  EXPECT_EQ(Trans("idioms"), "Language");
}

TEST(Translator, AMissingKeyShowsItselfAndIsLoggedOnce) {
  TestGame g;
  Translator_init();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Trans("no_such_key"), "no_such_key");
  EXPECT_EQ(Trans("no_such_key"), "no_such_key");
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The first and last positions are equal when the key stands in the log once; they would also be
  // equal if it were absent, which the next check rules out.
  EXPECT_EQ(log.find("no_such_key"), log.rfind("no_such_key"));
  EXPECT_NE(log.find("no_such_key"), std::string::npos);
}

TEST(Translator, LoadsAFileGivenByPathWithCommentLines) {
  ScratchFolder dir;
  const auto path = dir.path() / "custom.json";
  // The break inside the text disappears when the lines are joined, giving "Language". The unnamed
  // stream closes the file at the end of this statement, before it is loaded.
  std::ofstream(path) << "// a test file\n{\n\"idioms\": \"Lang\nuage\"\n}\n";
  TestGame g;
  Translator_init();
  ASSERT_TRUE(Translator_load(path.string()));
  EXPECT_EQ(Trans("idioms"), "Language");
  // The load replaced the whole English map, and this file has no "you", so the key shows as
  // itself.
  EXPECT_EQ(Trans("you"), "you");
  EXPECT_FALSE(Translator_load((dir.path() / "absent.json").string()));
  // The failed load of the absent file left the custom texts in place.
  EXPECT_EQ(Trans("idioms"), "Language");
}

TEST(Translator, TheLanguagePopupOpensByItselfOnlyOnceInTheProgramsLife) {
  ScratchFolder data;
  {
    TestGame g(data.path().string());
    Translator_init();
    g.openScreen("menu", 450, 800, [](Game& game) { game.create<Translator_button>(0, 0); });
    EXPECT_EQ(g->world().count<Translator_Popup>(), 1);
    // The mark is a file, so it holds both for the next screen of this game and for a second game
    // over the same folder.
    EXPECT_TRUE(g->files().exists(kLanguageAskedFile));
    g.openScreen("other", 450, 800, [](Game& game) { game.create<Translator_button>(0, 0); });
    EXPECT_EQ(g->world().count<Translator_Popup>(), 0);
  }
  TestGame again(data.path().string());
  Translator_init();
  again.openScreen("menu", 450, 800, [](Game& game) { game.create<Translator_button>(0, 0); });
  EXPECT_EQ(again->world().count<Translator_Popup>(), 0);
  // The button still opens it: it stands 30 px in from the top-left corner.
  again.frames(1);
  again->script().tap(35, 28);
  again.frames(2);
  EXPECT_EQ(again->world().count<Translator_Popup>(), 1);
}

TEST(Translator, PressingFlagsSwitchesTheLanguageEachTimeAndTheTitleFollows) {
  TestGame g;
  Translator_init();
  g.openScreen("menu", 450, 800);
  auto popup = Translator_openPopup();
  // The taps below are worked out from the pop-up's position, so the test waits until it stands at
  // the centre of the 450 px screen, 225.
  ASSERT_TRUE(g.stepUntil([&] { return std::abs(popup->x - 225) < 1; }));
  EXPECT_EQ(popup->title, "Language");
  struct Press {
    int flag;
    const char* code;
    int index;
    const char* title;
  };
  // Russian is pressed again after English, to show that a flag works more than once while the
  // pop-up stays open.
  for (Press p : {Press{1, "es", 1, "Idioma"}, Press{2, "ru", 2, "Язык"}, Press{0, "en", 0, "Language"},
                  Press{2, "ru", 2, "Язык"}}) {
    // The flags stand 150 px apart: flag 2 is pressed 75 + 300 = 375 px below the title.
    g->script().tap(popup->x + 100, popup->title_y + 75 + 150 * p.flag);
    g.frames(2);
    EXPECT_EQ(Translator_ISO_639(), p.code);
    EXPECT_EQ(Translator_index(), p.index);
    EXPECT_EQ(popup->title, p.title);
  }
  EXPECT_EQ(storedLanguage(g.game()), "ru");
  g->script().tap(popup->x, popup->button_y);
  // The reference turns false once the pop-up is gone, and its flags must have gone with it.
  ASSERT_TRUE(g.stepUntil([&] { return !popup; }));
  EXPECT_EQ(g->world().count<Translator_flag>(), 0);
}

}  // namespace
}  // namespace qv::game

namespace qv::game {
namespace {

TEST(Translator, TwoGamesInOneProcessKeepTheirOwnLanguage) {
  testing::TestGame first;
  Translator_init();
  Translator_setlanguage("es");
  testing::TestGame second;
  Translator_init();
  EXPECT_EQ(Trans("idioms"), "Language");
  {
    // Makes the first game current until the end of the block; after it the second one answers
    // again, with index 0.
    Game::Scope scope(first.game());
    EXPECT_EQ(Trans("idioms"), "Idioma");
    EXPECT_EQ(Translator_index(), 1);
  }
  EXPECT_EQ(Translator_index(), 0);
}

}  // namespace
}  // namespace qv::game


namespace qv::game {
namespace {

// With the real pictures the boxes come from the pictures themselves.
TEST(Translator, WithTheArtKitTheFlagsAndTheSoundSwitchTakePresses) {
  testing::TestGame g;
  Art_registerAll(g.game());
  Translator_init();
  g.openScreen("menu", 720, 1280, [](Game& game) {
    game.create<ViewScaler_controller>(0, 0);
    game.create<sound_gui>(600, 1200);
  });
  auto popup = Translator_openPopup();
  // Half of the 720 px screen is 360.
  ASSERT_TRUE(g.stepUntil([&] { return std::abs(popup->x - 360) < 1; }));
  auto flag = g->world().find<Translator_flag>();
  // Without a picture the flag would not show what this test is about, the boxes taken from
  // pictures.
  ASSERT_NE(flag->sprite, kNoSprite);
  // Aims at flag 1, 20 px to the right of and 10 px below the point the test without pictures
  // presses.
  g->script().tap(popup->x + 100 + 20, popup->title_y + 75 + 150 + 10);
  g.frames(2);
  EXPECT_EQ(Translator_ISO_639(), "es");
  g->script().tap(popup->x, popup->button_y);
  ASSERT_TRUE(g.stepUntil([&] { return !popup; }));
  g->script().tap(600 + 10, 1200 - 10);
  g.frames(2);
  EXPECT_FALSE(Sound_Adapter_get());
}

}  // namespace
}  // namespace qv::game
