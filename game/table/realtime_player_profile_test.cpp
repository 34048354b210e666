// The badge readers: a second player's game reads the first player's public record from the
// embedded server and shows what it may.

#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/png_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/protected_file.h"
#include "engine/testing/online_test_support.h"
#include "game/art/art_kit.h"
#include "game/i18n/translator.h"
#include "game/profile/profile_files.h"
#include "game/table/realtime_player_profile.h"

namespace qv::game {
namespace {

using nlohmann::json;
using qv::testing::TestClient;

// Two signed-in clients, each with a game of its own: the tests publish as the owner and look at
// the badge in the viewer's game.
class PlayerRecordReaders : public qv::testing::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    owner_ = &player("owner");
    viewer_ = &player("viewer");
  }

  TestClient& player(const std::string& name) {
    TestClient& c = addClient(name);
    Game::Scope scope(*c.game);
    Art_registerAll(*c.game);
    signIn(c);
    return c;
  }

  void publish(TestClient& c, const json& record) {
    // Waits for the answer, so the record is written before a reader asks for it.
    const AsyncEvent written = replyTo(c, c.db().write(c.db().mainInstance(), c.record(), record));
    ASSERT_EQ(written.status, AsyncStatus::Completed) << written.body;
  }

  template <class Reader>
  Reader* read(TestClient& c, const std::function<void(Reader&)>& set) {
    // `set` runs right after creation, before the first step, so the uid or the reference is in
    // place when the read timer fires. The wait ends on sprite_ok, which the default avatar sets
    // too, so a refused photo or a failed read also gets this far.
    Ref<Reader> reader;
    {
      Game::Scope scope(*c.game);
      reader = c.game->create<Reader>(100, 100);
      set(*reader);
    }
    EXPECT_TRUE(stepUntil([&] { return reader->sprite_ok; }));
    return reader.get();
  }

  SpriteId avatar(TestClient& c, const char* name) { return c.game->canvas().findSprite(name); }

  // A viewer of 30, to whom uploaded photos are shown.
  void adult(TestClient& c) {
    // The reader settles withholdUploads in create(), so the age has to be saved before the reader
    // is made.
    KeyValueMap map;
    map.set("age", 30);
    ASSERT_TRUE(saveProtected(c.game->files(), profile_files::kProfile, map, c.game->setting("file_key")));
  }

  // Uploads a plain picture of the given size as the owner's photo: its download address.
  std::string uploadPhoto(TestClient& c, int side) {
    const auto path = c.game->files().pathOf("upload.png");
    EXPECT_TRUE(savePng(Image(side, side, Colour::rgb(200, 40, 40)), *path));
    const AsyncEvent uploaded = replyTo(c, c.storage().upload("upload.png", c.uid() + ".png"));
    EXPECT_EQ(uploaded.status, AsyncStatus::Completed) << uploaded.body;
    // The address is a second request, made after the upload has been answered. An answer that is
    // no string gives an empty address, which the caller has to check.
    const AsyncEvent address = replyTo(c, c.storage().downloadUrl(c.uid() + ".png"));
    return address.value.is_string() ? address.value.get<std::string>() : "";
  }

  TestClient* owner_ = nullptr;
  TestClient* viewer_ = nullptr;
};

TEST_F(PlayerRecordReaders, ShowTheNicknameTheAvatarAndTheFlag) {
  publish(*owner_, {{"nickname", "Ольга"}, {"photo", "Spr_profile_2"}});
  // The published record holds no country; the flag expected below comes from this call.
  ASSERT_EQ(callFunction(*owner_, "geoLocation_set", json::object()).httpStatus, 200);
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) { r.uid = owner_->uid(); });
  EXPECT_EQ(badge->nickname, "Ольга");
  EXPECT_EQ(badge->sprite, avatar(*viewer_, "Spr_profile_2"));
  Game::Scope scope(*viewer_->game);
  EXPECT_EQ(badge->spr_flag, Art_flag(*viewer_->game, "US"));
}

TEST_F(PlayerRecordReaders, ALongNicknameIsCutAtTenCharacters) {
  // The reader cuts the name itself and does not rely on the writer having kept to the limit.
  publish(*owner_, {{"nickname", std::string(5000, 'x')}, {"photo", "Spr_profile_4"}});
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) { r.uid = owner_->uid(); });
  EXPECT_EQ(badge->nickname, std::string(10, 'x'));
}

TEST_F(PlayerRecordReaders, TheDefaultNicknameReadsInTheViewersLanguage) {
  publish(*owner_, {{"nickname", profile_files::kDefaultNickname}, {"photo", "Spr_profile_1"}});
  {
    Game::Scope scope(*viewer_->game);
    // Set before the reader is made, because the translated name is stored in `nickname` when the
    // record arrives and is not translated again later.
    Translator_setlanguage("ru");
  }
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) { r.uid = owner_->uid(); });
  EXPECT_EQ(badge->nickname, "Аноним");
}

struct PhotoCase {
  const char* name;
  std::string photo;
};

class UnfetchedPhotos : public PlayerRecordReaders, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(UnfetchedPhotos, ShowTheDefaultAvatar) {
  // Without this the viewer would count as a minor and get the first avatar for an upload from any
  // address, so the cases would pass without the address mattering.
  adult(*viewer_);
  publish(*owner_, {{"nickname", "Ana"}, {"photo", GetParam().photo}});
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) { r.uid = owner_->uid(); });
  EXPECT_EQ(badge->sprite, avatar(*viewer_, profile_files::kFirstAvatar));
}

// The first four are no avatar names and go to loadRemotePicture. "Spr_profile_99" has the avatar
// prefix and, like the empty text, goes straight to showBuiltIn(). Both ways have to end at the
// first avatar.
INSTANTIATE_TEST_SUITE_P(Addresses, UnfetchedPhotos,
                         ::testing::Values(PhotoCase{"LocalFile", "file:///etc/passwd"},
                                           PhotoCase{"Ftp", "ftp://example.org/me.png"},
                                           PhotoCase{"NoScheme", "example.org/me.png"},
                                           PhotoCase{"Script", "javascript:alert(1)"},
                                           PhotoCase{"UnknownAvatarName", "Spr_profile_99"},
                                           PhotoCase{"Empty", ""}),
                         [](const auto& param) { return std::string(param.param.name); });

struct UploadCase {
  const char* name;
  int side;
  bool shown;
};

class UploadedPhotos : public PlayerRecordReaders, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadedPhotos, ShowWithinTheRemotePictureLimits) {
  adult(*viewer_);
  const std::string address = uploadPhoto(*owner_, GetParam().side);
  // Stops the test here: with an empty address the badge would show the default avatar, and
  // "Oversized" would pass without a picture having been tried.
  ASSERT_TRUE(address.starts_with("http://")) << address;
  publish(*owner_, {{"nickname", "Ana"}, {"photo", address}});
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) { r.uid = owner_->uid(); });
  const SpriteInfo* shown = viewer_->game->canvas().spriteInfo(badge->sprite);
  ASSERT_NE(shown, nullptr);
  if (GetParam().shown) {
    // The width tells the uploaded picture from an avatar shown in its place.
    EXPECT_EQ(shown->width, GetParam().side);
  } else {
    EXPECT_EQ(badge->sprite, avatar(*viewer_, profile_files::kFirstAvatar));
  }
}

// 1024 and 1100 lie on either side of the limit: the first still has to show, the second has to
// fall back to the avatar.
INSTANTIATE_TEST_SUITE_P(Sizes, UploadedPhotos,
                         ::testing::Values(UploadCase{"Small", 200, true}, UploadCase{"AtTheLimit", 1024, true},
                                           UploadCase{"Oversized", 1100, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerRecordReaders, AViewerUnder18GetsTheBuiltInPictureForAnUpload) {
  publish(*owner_, {{"nickname", "Ana"}, {"photo", base() + "/storage/photo.png"}});
  auto* badge = read<RealTime_PlayerProfile>(*viewer_, [&](auto& r) {
    // Checked inside the setter, so it sees the value create() left. No age was saved, so the
    // default of 15 applies, below the adult age of 18.
    EXPECT_TRUE(r.withholdUploads) << "a viewer without an age counts as 15";
    r.uid = owner_->uid();
  });
  EXPECT_EQ(badge->sprite, avatar(*viewer_, profile_files::kFirstAvatar));
  EXPECT_EQ(badge->photo_request, kNoRequest);
  EXPECT_EQ(badge->nickname, "Ana");
}

TEST_F(PlayerRecordReaders, AReferenceNamesTheRecordToRead) {
  publish(*owner_, {{"nickname", "Ana"}, {"photo", "Spr_profile_3"}});
  // The viewer's own name and avatar differ from the owner's, so a reader that showed the wrong
  // record would be noticed.
  publish(*viewer_, {{"nickname", "Eva"}, {"photo", "Spr_profile_1"}, {"friend", owner_->uid()}});
  // Two reads follow one another: the "friend" field gives the owner's uid, then "Users/" with
  // that uid gives the record.
  auto* badge = read<RealTime_PlayerProfile_fromReference>(
      *viewer_, [&](auto& r) { r.ref_touid = viewer_->record() + "/friend"; });
  EXPECT_EQ(badge->uid, owner_->uid());
  EXPECT_EQ(badge->nickname, "Ana");
  EXPECT_EQ(badge->sprite, avatar(*viewer_, "Spr_profile_3"));
}

TEST_F(PlayerRecordReaders, TheOwnReaderReadsTheSignedInPlayer) {
  publish(*viewer_, {{"nickname", "Eva"}, {"photo", "Spr_profile_4"}});
  // The setter is empty on purpose: startReading() takes the uid from the signed-in account.
  auto* badge = read<RealTime_PlayerProfile_me>(*viewer_, [](auto&) {});
  EXPECT_EQ(badge->uid, viewer_->uid());
  EXPECT_EQ(badge->nickname, "Eva");
  // The box is 200 wide and not the ring's 220, which shows that the subclass sets it last.
  EXPECT_NEAR(badge->boundingBox().w, RealTime_PlayerProfile_me::kSide, 1e-9);
}

TEST(PlayerUserId, RefusesWhatCannotBeARecordKey) {
  EXPECT_TRUE(PlayerProfile_isUserId("aZ09-_x"));
  // The empty text fails on its own check, ".." on the dot, and "a\nb" on the control characters
  // below 0x20.
  for (const char* bad : {"", "a/b", "a.b", "a#", "$a", "a[0]", "..", "a\nb"}) EXPECT_FALSE(PlayerProfile_isUserId(bad)) << bad;
  // One more than the 128 characters allowed.
  EXPECT_FALSE(PlayerProfile_isUserId(std::string(129, 'a')));
}

}  // namespace
}  // namespace qv::game
