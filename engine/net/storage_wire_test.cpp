/*
 * Checks picture recognition and the exact text of the storage addresses.
 */
#include "engine/net/storage_wire.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using nlohmann::json;
using namespace std::string_literals;

TEST(PictureType, ComesFromTheSignature) {
  EXPECT_EQ(pictureContentType("\x89PNG\r\n\x1a\n-rest"s), "image/png");
  EXPECT_EQ(pictureContentType("\xFF\xD8\xFF\xE0-rest"s), "image/jpeg");
  // The eight signature bytes match, but at least one more byte must follow them.
  EXPECT_EQ(pictureContentType("\x89PNG\r\n\x1a\n"s), std::nullopt) << "a signature alone";
  EXPECT_EQ(pictureContentType("GIF89a-rest"), std::nullopt);
  EXPECT_EQ(pictureContentType(""), std::nullopt);
}

TEST(StorageAddress, NamesAreEncodedWholeSlashesIncluded) {
  // The base's trailing slash must not double the one before "v0".
  EXPECT_EQ(bucketAddress("http://h/storage/", "quorvel"), "http://h/storage/v0/b/quorvel/o");
  EXPECT_EQ(objectAddress("http://h/storage", "quorvel", "pics/a b.png"),
            "http://h/storage/v0/b/quorvel/o/pics%2Fa%20b.png");
}

TEST(StorageAddress, DownloadTakesTheFirstToken) {
  // Two tokens in one string show that the list is cut at the comma.
  const json metadata = {{"name", "u.png"}, {"downloadTokens", "t-1,t-2"}};
  EXPECT_EQ(downloadAddress("http://h/storage", "quorvel", "u.png", metadata),
            "http://h/storage/v0/b/quorvel/o/u.png?alt=media&token=t-1");
  EXPECT_EQ(downloadAddress("http://h/storage", "quorvel", "u.png", {{"name", "u.png"}}),
            std::nullopt);
  // An empty token list counts as no token, so no link ending in "token=" is made.
  EXPECT_EQ(downloadAddress("http://h/storage", "quorvel", "u.png", {{"downloadTokens", ""}}),
            std::nullopt);
}

}  // namespace
}  // namespace qv
