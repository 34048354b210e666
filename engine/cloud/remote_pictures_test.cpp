/*
 * Checks remote pictures from the address to the sprite, with a viewer client that loads what
 * others offer. One test takes a photo through storage and back from its published address; the
 * next feeds addresses that must fail with no request reaching a local server. The parameterised
 * suite then lets such a server give one prepared reply per row and compares the outcome. All of
 * them go through the fixture's load(), which waits for the event of the viewer's request.
 */
#include "engine/cloud/remote_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/gfx/png_file.h"
#include "engine/io/data_folder.h"
#include "engine/testing/online_test_support.h"
#include "engine/testing/test_http_server.h"

namespace qv::testing {
namespace {

// A failed encoding gives an empty string, which then fails the rows that expect a picture to
// load.
std::string pngOf(int width, int height) {
  Image picture(width, height, Colour::rgb(200, 40, 40));
  return encodePng(picture).value_or("");
}

// Adds one client to the online fixture; it is never signed in here, since loading a picture by
// its address takes no account.
class RemotePicturesTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    viewer_ = &addClient("viewer");
  }
  AsyncEvent load(const std::string& url) {
    return replyTo(*viewer_, loadRemotePicture(*viewer_->game, url, "photo_of_another"));
  }

  TestClient* viewer_ = nullptr;
};

// The whole path of a player's photo: saved as PNG in the data folder, uploaded to storage,
// its address published, and another player's client making a sprite from that address.
TEST_F(RemotePicturesTest, PhotoUploadedToStorageBecomesACentredSprite) {
  TestClient& owner = addClient("owner");
  signIn(owner);
  const Image photo(200, 200, Colour::rgb(30, 90, 160));
  // Saved under the name that upload() reads below, in the owner's data folder and not the
  // viewer's.
  ASSERT_TRUE(savePng(photo, *owner.game->files().pathOf("my_pic.png")));
  const AsyncEvent uploaded =
      replyTo(owner, owner.storage().upload("my_pic.png", owner.uid() + ".png"));
  ASSERT_EQ(uploaded.status, AsyncStatus::Completed) << uploaded.body;
  ASSERT_TRUE(uploaded.value.contains("downloadUrl")) << uploaded.value.dump();
  const std::string address = uploaded.value["downloadUrl"];
  // The address that upload() adds to the metadata must equal the one a separate downloadUrl()
  // call gives.
  EXPECT_EQ(replyTo(owner, owner.storage().downloadUrl(owner.uid() + ".png")).value, address);

  const AsyncEvent loaded = load(address);
  ASSERT_EQ(loaded.status, AsyncStatus::Completed);
  EXPECT_EQ(loaded.kind, AsyncKind::Image);
  EXPECT_EQ(loaded.url, address);
  EXPECT_EQ(loaded.value["width"], 200);
  EXPECT_EQ(loaded.value["height"], 200);
  const SpriteId sprite = loaded.value["sprite"];
  Canvas& canvas = viewer_->game->canvas();
  const SpriteInfo* info = canvas.spriteInfo(sprite);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "photo_of_another");
  // Half of the 200 pixel side, so the sprite is drawn around its middle.
  EXPECT_DOUBLE_EQ(info->originX, 100);
  EXPECT_DOUBLE_EQ(info->originY, 100);
  EXPECT_FALSE(info->builtIn);

  // The caller owns the sprite; after the release its id must find nothing, and drawing it must do
  // no harm.
  canvas.deleteSprite(sprite);
  EXPECT_EQ(canvas.spriteInfo(sprite), nullptr);
  canvas.beginFrame(colours::black);
  canvas.drawSprite(sprite, 0, 10, 10);  // whoever still holds the id draws nothing
  canvas.endFrame();
}

// Addresses that are not plain http(s) fail before any request is made.
TEST_F(RemotePicturesTest, OtherAddressesFailWithoutARequest) {
  Tally requests;
  // The server would answer any request with a good picture, so a load that wrongly went out would
  // show up both as Completed and in the tally.
  TestHttpServer server([&](const ReceivedRequest&, TestConnection& c) {
    requests.add();
    c.sendReply(200, pngOf(4, 4), {{"Content-Type", "image/png"}});
  });
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  // Covers other schemes, an address with no scheme, one with no host, an empty one, and an http
  // address that is wrong only by the space in its path.
  for (const std::string& url :
       {std::string("file:///etc/passwd"), "ftp://" + hostPort + "/a.png", "gopher://" + hostPort + "/",
        "//" + hostPort + "/a.png", std::string("http://"), std::string(""),
        "http://" + hostPort + "/a b.png", std::string("javascript:alert(1)")}) {
    const AsyncEvent reply = load(url);
    EXPECT_EQ(reply.status, AsyncStatus::Failed) << url;
    EXPECT_EQ(reply.kind, AsyncKind::Image) << url;
  }
  EXPECT_EQ(requests.count(), 0);
}

// What a server may answer at an http address, and what comes of it.
struct ReplyCase {
  const char* name;
  int httpStatus;
  std::string body;
  // When false, width and height keep their zeros and are not compared.
  bool loads;
  int width = 0;
  int height = 0;
};

void PrintTo(const ReplyCase& row, std::ostream* out) { *out << row.name; }

class RemotePictureReplyTest : public RemotePicturesTest,
                               public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RemotePictureReplyTest, LoadsOnlyASmallPicture) {
  const ReplyCase& row = GetParam();
  TestHttpServer server([&](const ReceivedRequest&, TestConnection& c) {
    // The content type says PNG in every row, even for the HTML body, so the outcome rests on the
    // status and the bytes.
    c.sendReply(row.httpStatus, row.body, {{"Content-Type", "image/png"}});
  });
  const AsyncEvent reply = load(server.url("/photo.png"));
  EXPECT_EQ(reply.kind, AsyncKind::Image);
  if (!row.loads) {
    EXPECT_EQ(reply.status, AsyncStatus::Failed);
    // A failure must carry no half-filled value from which a caller could read a sprite id.
    EXPECT_TRUE(reply.value.is_null());
    return;
  }
  ASSERT_EQ(reply.status, AsyncStatus::Completed);
  EXPECT_EQ(reply.value["width"], row.width);
  EXPECT_EQ(reply.value["height"], row.height);
  EXPECT_NE(viewer_->game->canvas().spriteInfo(reply.value["sprite"]), nullptr);
}

// A PNG that is small as a file but says it is huge: only its header is ever looked at.
std::string hugePictureHeader() {
  // In a PNG the width is a big-endian number at bytes 16 to 19, after the 8-byte signature and
  // the header chunk's 4-byte length and 4-byte type. 0x4e20 is 20000.
  std::string png = pngOf(1, 1);
  png[16] = 0, png[17] = 0, png[18] = 0x4e, png[19] = 0x20;  // 20000 pixels wide
  return png;
}

// Each failing row breaks one thing. The zeros make the body over 3,145,728 bytes against a limit
// of 2,097,152, though it begins with a good picture. BrokenPicture keeps 60 bytes, enough for the
// signature and header chunk (33) but not the rest. NotFound sends a whole picture, so only its
// 404 can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Replies, RemotePictureReplyTest,
    ::testing::Values(
        ReplyCase{"SmallPng", 200, pngOf(48, 30), true, 48, 30},
        ReplyCase{"AtTheSideLimit", 200, pngOf(1024, 2), true, 1024, 2},
        ReplyCase{"OverTheSideLimit", 200, pngOf(1025, 2), false},
        ReplyCase{"HugeByItsHeader", 200, hugePictureHeader(), false},
        ReplyCase{"BodyOverTwoMegabytes", 200, pngOf(8, 8) + std::string(3 << 20, '\0'), false},
        ReplyCase{"NotAPicture", 200, "<html>no photo here</html>", false},
        ReplyCase{"BrokenPicture", 200, pngOf(16, 16).substr(0, 60), false},
        ReplyCase{"NotFound", 404, pngOf(8, 8), false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::testing
