/*
 * Drives the storage calls over HTTP against a running server, with a newly signed-up user for
 * each test. Together the tests follow a picture from upload through download by token,
 * replacement and restart, and check which uploads are refused.
 */
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";
const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "jpeg-bytes";

class Storage : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    user_ = signUp();
  }
  // An empty token sends no Authorization header at all, which is how the anonymous case is made.
  HttpResult upload(const std::string& name, const std::string& bytes, const std::string& token,
                    const std::string& type = "image/png") {
    std::vector<std::string> headers{"Content-Type: " + type};
    if (!token.empty()) headers.push_back("Authorization: Firebase " + token);
    return httpRequest("POST", url("/storage/v0/b/quorvel/o?name=" + name + "&uploadType=media"),
                       bytes, headers);
  }
  HttpResult metadata(const std::string& name, const std::string& token) {
    return httpRequest("GET", url("/storage/v0/b/quorvel/o/" + name), "",
                       {"Authorization: Firebase " + token});
  }
  TestUser user_;
};

TEST_F(Storage, UploadThenMetadataThenDownloadByToken) {
  const std::string name = user_.uid + ".png";
  const auto up = upload(name, kPng, user_.idToken);
  ASSERT_EQ(up.status, 200) << up.body;
  const Json meta = up.json();
  EXPECT_EQ(meta["name"], name);
  EXPECT_EQ(meta["bucket"], "quorvel");
  EXPECT_EQ(meta["contentType"], "image/png");
  EXPECT_EQ(meta["size"], std::to_string(kPng.size()));
  const std::string token = meta["downloadTokens"];
  EXPECT_FALSE(token.empty());
  EXPECT_EQ(metadata(name, user_.idToken).json()["downloadTokens"], token);

  // Sent without an Authorization header, so the token in the address is all that grants access.
  const auto file = httpRequest("GET", url("/storage/v0/b/quorvel/o/" + name +
                                           "?alt=media&token=" + token));
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, kPng);
  EXPECT_EQ(file.contentType, "image/png");
  EXPECT_EQ(httpRequest("GET", url("/storage/v0/b/quorvel/o/" + name + "?alt=media&token=x")).status,
            401);

  // A new picture replaces the old one under the same address.
  ASSERT_EQ(upload(name, kJpeg, user_.idToken, "image/jpeg").status, 200);
  // The token must outlive the replacement, or addresses handed out earlier would stop working.
  EXPECT_EQ(metadata(name, user_.idToken).json()["downloadTokens"], token);
  EXPECT_EQ(httpRequest("GET", url("/storage/v0/b/quorvel/o/" + name + "?alt=media&token=" + token))
                .body,
            kJpeg);
}

// Each case breaks one rule and keeps to the others, so its status can come only from that rule.
// The oversized picture is 2097152 bytes of filler plus the 21 of kPng, just past the limit.
TEST_F(Storage, UploadsAreLimited) {
  const TestUser other = signUp();
  struct Case {
    const char* what;
    std::string name, bytes, token;
    long status;
  };
  const Case cases[] = {
      {"another user's name", other.uid + ".png", kPng, user_.idToken, 403},
      {"another file name", user_.uid + ".jpg", kPng, user_.idToken, 403},
      {"no token", user_.uid + ".png", kPng, "", 401},
      {"not a picture", user_.uid + ".png", "GIF89a....", user_.idToken, 400},
      {"over 2 MB", user_.uid + ".png", kPng + std::string(2 * 1024 * 1024, 'x'), user_.idToken, 413},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upload(c.name, c.bytes, c.token).status, c.status) << c.what;
  }
  // Has to run before the upload below, which does store a picture under this name.
  EXPECT_EQ(metadata(user_.uid + ".png", user_.idToken).status, 404) << "nothing was stored";
  // 1536000 bytes of filler plus 21 make 1536021, between the two limits.
  EXPECT_EQ(upload(user_.uid + ".png", kPng + std::string(1500 * 1024, 'x'), user_.idToken).status,
            200)
      << "pictures over the 1 MB body limit of other calls are fine";
}

TEST_F(Storage, PicturesSurviveARestart) {
  const std::string name = user_.uid + ".png";
  const std::string token = upload(name, kPng, user_.idToken).json()["downloadTokens"];
  stopServer();
  startServer();
  // Again without a header, so both the picture and its token must have come back from disk.
  EXPECT_EQ(httpRequest("GET", url("/storage/v0/b/quorvel/o/" + name + "?alt=media&token=" + token))
                .body,
            kPng);
}

}  // namespace
}  // namespace qv::server::testing
