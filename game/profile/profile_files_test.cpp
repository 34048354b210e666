// The profile files' readers: what a missing, damaged or partial file reads as, and that the
// defaults reach every reader the same way.

#include "game/profile/profile_files.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/data_folder.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/testing/test_game.h"

namespace qv::game {
namespace {

using testing::TestGame;

class ProfileFiles : public ::testing::Test {
 protected:
  Game& game() { return g_.game(); }

  // ASSERT_TRUE returns only from this helper, so a failed save is reported but the calling test
  // goes on.
  void write(const KeyValueMap& map) { ASSERT_TRUE(Profile_save(game(), map)); }

  KeyValueMap withNickname(const std::string& nickname) {
    KeyValueMap map;
    map.set("nickname", nickname);
    return map;
  }

  TestGame g_;
};

TEST_F(ProfileFiles, ADamagedFileCountsAsNoProfile) {
  write(withNickname("Ana"));
  ASSERT_TRUE(Profile_exists(game()));
  std::string bytes = game().files().readText(profile_files::kProfile).value_or("");
  ASSERT_FALSE(bytes.empty());
  // Flips a single bit in the middle of the file. The length stays the same, so it is the content
  // check that has to notice the damage.
  bytes[bytes.size() / 2] ^= 0x20;
  ASSERT_TRUE(game().files().writeText(profile_files::kProfile, bytes));
  EXPECT_FALSE(Profile_exists(game()));
  // The readers must treat the damaged file like a missing one and give their defaults instead of
  // half-read values.
  EXPECT_EQ(Profile_age(game()), profile_files::kDefaultAge);
  EXPECT_EQ(Profile_nickname(game()), "Anonymous");
}

TEST_F(ProfileFiles, TheDefaultProfileIsMadeOnceAndNeverOverwritten) {
  Profile_createDefault(game());
  const auto made = Profile_load(game());
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->text("nickname"), profile_files::kDefaultNickname);
  EXPECT_EQ(made->text("photo"), profile_files::kFirstAvatar);

  // Changes the nickname so that a second Profile_createDefault() would show: had it written
  // again, "Ana" would have turned back into the default.
  ASSERT_TRUE(Profile_store(game(), "nickname", std::string("Ana")));
  Profile_createDefault(game());
  EXPECT_EQ(Profile_nickname(game()), "Ana");
  EXPECT_EQ(Profile_load(game())->text("photo"), profile_files::kFirstAvatar) << "a stored key keeps the others";
}

// One stored nickname and the two forms it is read in. They differ only for a stored "Anonymous",
// which is read as it stands but shown translated.
struct NicknameCase {
  const char* name;
  const char* language;
  std::optional<std::string> stored;  // nullopt: the key is missing
  std::string read;                    // what is stored and published
  std::string shown;                   // what the player sees
};

class ProfileNickname : public ProfileFiles, public ::testing::WithParamInterface<NicknameCase> {};

TEST_P(ProfileNickname, ShowsTheDefaultInThePlayersLanguage) {
  // Set before any nickname is read, because the translation is looked up at the time of the read.
  Translator_setlanguage(GetParam().language);
  // An empty map still makes a valid file, so the missing-key case tests a profile without a
  // nickname rather than a missing profile.
  write(GetParam().stored ? withNickname(*GetParam().stored) : KeyValueMap{});
  EXPECT_EQ(Profile_nickname(game()), GetParam().read);
  EXPECT_EQ(Profile_shownNickname(Profile_nickname(game())), GetParam().shown);
}

// A missing and an empty nickname are translated as soon as they are read, so showing them changes
// nothing more. The Russian "Anonymous" case is translated only when shown, and a chosen name
// passes through both steps unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileNickname,
    ::testing::Values(NicknameCase{"MissingInSpanish", "es", std::nullopt, "Anónimo", "Anónimo"},
                      NicknameCase{"EmptyInRussian", "ru", "", "Аноним", "Аноним"},
                      NicknameCase{"TheNewFilesDefaultInRussian", "ru", "Anonymous", "Anonymous", "Аноним"},
                      NicknameCase{"ChosenNameStaysAsTyped", "ru", "Ольга", "Ольга", "Ольга"}),
    [](const auto& param) { return std::string(param.param.name); });

struct AgeCase {
  const char* name;
  int age;  // < 0: no profile file
  bool minor;
};

class ProfileAge : public ProfileFiles, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(ProfileAge, DecidesWhetherTheLocalPlayerIsAMinor) {
  // A negative age writes nothing, which leaves the test without a profile file and makes the
  // default age decide.
  if (GetParam().age >= 0) {
    KeyValueMap map;
    map.set("age", GetParam().age);
    write(map);
  }
  EXPECT_EQ(Profile_isMinor(game()), GetParam().minor);
}

// 17 and 18 lie on either side of the limit, so a comparison that took in 18 itself would fail
// here. The case without a file relies on the default of 15 being below it.
INSTANTIATE_TEST_SUITE_P(Ages, ProfileAge,
                         ::testing::Values(AgeCase{"NoProfileCountsAs15", -1, true}, AgeCase{"Seventeen", 17, true},
                                           AgeCase{"Eighteen", 18, false}, AgeCase{"Ninety", 90, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileFiles, OnlyABuiltInAvatarNameIsShownAsOne) {
  // The pictures must be registered first, or the lookups below would have nothing to find.
  Art_registerAll(game());
  const Canvas& canvas = game().canvas();
  const SpriteId first = canvas.findSprite(profile_files::kFirstAvatar);
  // Without this, the comparisons below could pass with kNoSprite on both sides.
  ASSERT_NE(first, kNoSprite);
  EXPECT_EQ(Profile_avatarPicture(canvas, "Spr_profile_3"), canvas.findSprite("Spr_profile_3"));
  // These names cover a right prefix with a number beyond the built-in avatars, a web address, an
  // empty text, and a picture name with another prefix.
  for (const char* other : {"Spr_profile_99", "https://example.org/a.png", "", "Spr_button_ok"})
    EXPECT_EQ(Profile_avatarPicture(canvas, other), first) << other;

  KeyValueMap uploaded;
  uploaded.set("photo", std::string("https://example.org/a.png"));
  write(uploaded);
  // The name reader has to fall back as well: an uploaded picture's address in "photo" must not
  // come out as an avatar name.
  EXPECT_EQ(Profile_avatar(game()), profile_files::kFirstAvatar);
}

TEST_F(ProfileFiles, TheSettingsAreDoneOnceEveryKeyIsThere) {
  // A profile with only a nickname is readable but holds none of the settings keys, so the first
  // check fails on the keys and not on the file.
  write(withNickname("Ana"));
  EXPECT_FALSE(Profile_settingsDone(game()));
  // Stores an age other than the default 15, so that an overwrite by the defaults would be
  // noticed.
  ASSERT_TRUE(Profile_store(game(), "age", 40.0));
  Profile_addSettingsDefaults(game());
  EXPECT_TRUE(Profile_settingsDone(game()));
  EXPECT_EQ(Profile_age(game()), 40) << "a key already there keeps its value";
  EXPECT_EQ(Profile_nickname(game()), "Ana");
}

TEST_F(ProfileFiles, TheCountryIsKeptApartFromTheProfile) {
  EXPECT_FALSE(Profile_country(game()).has_value());
  ASSERT_TRUE(Profile_storeCountry(game(), "ES"));
  EXPECT_EQ(Profile_country(game()), "ES");
  // Storing the country must not create the profile file, since its presence decides whether the
  // first run is shown.
  EXPECT_FALSE(Profile_exists(game()));
}

}  // namespace
}  // namespace qv::game
