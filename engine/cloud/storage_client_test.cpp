/*
 * Tests storage calls through a signed-in client and the test services. The first test uploads a
 * picture, asks for its address and fetches the bytes back over plain HTTP. The parameterised one
 * goes through refusals, telling those made before sending from those the server answers by their
 * HTTP status.
 */
#include "engine/cloud/storage_client.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/io/data_folder.h"
#include "engine/testing/online_test_support.h"

namespace qv::testing {
namespace {

using namespace std::string_literals;

// Only the 8-byte PNG signature is real, which is enough for the content type check. The 3000 NULs
// would expose any step that treats the bytes as a C string.
const std::string kPicture = "\x89PNG\r\n\x1a\n"s + std::string(3000, '\0') + "picture bytes";

class StorageClientTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    a_ = &addClient("a");
    // Signing in comes first, since myObject() builds the object's name from the player's uid.
    signIn(*a_);
    ASSERT_TRUE(a_->game->files().writeText("galleryAux.png", kPicture));
  }
  std::string myObject() { return a_->uid() + ".png"; }
  AsyncEvent done(RequestId id) { return replyTo(*a_, id); }

  TestClient* a_ = nullptr;
};

TEST_F(StorageClientTest, UploadThenDownloadAddressThenTheSameBytes) {
  const AsyncEvent uploaded = done(a_->storage().upload("galleryAux.png", myObject()));
  ASSERT_EQ(uploaded.status, AsyncStatus::Completed) << uploaded.body;
  EXPECT_EQ(uploaded.kind, AsyncKind::Storage);
  EXPECT_EQ(uploaded.type, "upload");
  EXPECT_EQ(uploaded.value["name"], myObject());
  EXPECT_EQ(uploaded.value["contentType"], "image/png");

  const AsyncEvent address = done(a_->storage().downloadUrl(myObject()));
  ASSERT_EQ(address.status, AsyncStatus::Completed) << address.body;
  EXPECT_EQ(address.type, "downloadUrl");
  ASSERT_TRUE(address.value.is_string());
  const std::string url = address.value;
  // rfind() with position 0 matches only at the start, so this is a prefix test; the token that
  // follows differs and is not compared.
  EXPECT_EQ(url.rfind(base() + "/storage/v0/b/quorvel/o/" + myObject() + "?alt=media&token=", 0),
            0u)
      << url;

  HttpRequest fetch;  // as another player's client would, with no token of its own
  fetch.url = url;
  // Equal bytes show that neither the upload nor the download changed the content.
  const AsyncEvent bytes = replyTo(*a_, a_->game->http().request(fetch));
  EXPECT_EQ(bytes.httpStatus, 200);
  EXPECT_EQ(bytes.body, kPicture);
}

// One call that must fail. With `upload` false the row asks for the object's address, and
// localName is unused.
struct RefusalCase {
  const char* name;
  std::string localName;
  // A placeholder is needed because the rows are made before any client has signed in and got a
  // uid.
  std::string object;  // "{mine}" is the player's own object name
  bool upload;
  int httpStatus;  // 0: refused before sending
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

class StorageRefusalTest : public StorageClientTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StorageRefusalTest, IsAFailedReply) {
  const RefusalCase& row = GetParam();
  ASSERT_TRUE(a_->game->files().writeText("notes.txt", "not a picture at all"));
  const std::string object = row.object == "{mine}" ? myObject() : row.object;
  const AsyncEvent reply = done(row.upload ? a_->storage().upload(row.localName, object)
                                           : a_->storage().downloadUrl(object));
  EXPECT_EQ(reply.status, AsyncStatus::Failed);
  EXPECT_EQ(reply.kind, AsyncKind::Storage);
  // Tells the two kinds of refusal apart, since both arrive as Failed events of the same kind.
  EXPECT_EQ(reply.httpStatus, row.httpStatus);
}

// AnotherPlayersName sends a file that passes the local checks, so its 403 can only come from the
// server. The missing file and the text file stop inside upload() and keep status 0. The last row
// asks for an object that was never stored.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StorageRefusalTest,
    ::testing::Values(RefusalCase{"AnotherPlayersName", "galleryAux.png", "someone.png", true, 403},
                      RefusalCase{"NoSuchFile", "missing.png", "{mine}", true, 0},
                      RefusalCase{"NotAPicture", "notes.txt", "{mine}", true, 0},
                      RefusalCase{"AddressOfNothing", "", "nobody.png", false, 404}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv::testing
