/*
 * Pins down which keys and path texts are accepted and how locations relate to one another.
 */
#include "server/rtdb/db_path.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(DbKey, RefusesForbiddenCharacters) {
  struct Case {
    std::string key;
    bool valid;
  };
  // The 769-byte key is one byte over the limit; "\xff\xfe" is refused because those bytes cannot
  // occur in UTF-8.
  const Case cases[] = {
      {"Users", true},  {"-Nx_09", true},     {"ключ", true},           {"a b", true},
      {"", false},      {"a.b", false},       {"a$b", false},           {"a#b", false},
      {"a[b", false},   {"a]b", false},       {"a/b", false},           {"a\x01z", false},
      {"\x7f", false},  {"\xff\xfe", false},  {std::string(769, 'k'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkDbKey(c.key).ok(), c.valid) << "key: " << c.key;
  }
}

TEST(DbPath, ParsesEncodedSegmentsAndIgnoresEmptyOnes) {
  const auto path = DbPath::parse("/Users//a%20b/", true);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(path->keys(), (std::vector<std::string>{"Users", "a b"}));
  EXPECT_EQ(path->text(), "/Users/a b");
  EXPECT_FALSE(DbPath::parse("a%2Fb", true)) << "an encoded slash is still a slash";
  EXPECT_FALSE(DbPath::parse("a%zz", true));
}

TEST(DbPath, LimitsDepthAndLength) {
  std::string deep;
  for (int i = 0; i < 32; ++i) deep += "/k";
  EXPECT_TRUE(DbPath::parse(deep, false));
  // 33 keys take only 66 bytes, so it is the depth that refuses this one, not the length.
  EXPECT_FALSE(DbPath::parse(deep + "/k", false));
  // Each key alone is short enough: two come to 602 bytes with their slashes, three to 903, over
  // the 768 allowed for a path.
  const std::string key(300, 'x');
  EXPECT_TRUE(DbPath::parse(key + "/" + key, false));
  EXPECT_FALSE(DbPath::parse(key + "/" + key + "/" + key, false));
}

TEST(DbPath, RelationsBetweenLocations) {
  const DbPath room({"R1"});
  const DbPath key({"R1", "players", "u"});
  EXPECT_TRUE(room.contains(key));
  EXPECT_TRUE(room.contains(room));
  EXPECT_FALSE(key.contains(room));
  // "R" is a prefix of "R1" as text but a different key, so it is no ancestor.
  EXPECT_FALSE(DbPath({"R"}).contains(room));
  EXPECT_EQ(key.relativeTo(room).text(), "/players/u");
  EXPECT_EQ(room.relativeTo(room).text(), "/");
  EXPECT_EQ(DbPath().indexKey(), "");
}

}  // namespace
}  // namespace qv::server
