/*
 * Checks the value conversions, the wire check and DataTree on small JSON literals, comparing
 * whole values so that a stray null or empty object would show.
 */
#include "server/rtdb/data_tree.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(StoredForm, DropsNullsAndEmptyObjectsAndKeysArrays) {
  EXPECT_EQ(toStoredForm(Json::parse(R"({"a":null,"b":{},"c":{"d":{}},"e":[]})")), nullptr);
  EXPECT_EQ(toStoredForm(Json::parse(R"([1,null,3])")), Json::parse(R"({"0":1,"2":3})"));
  EXPECT_EQ(toStoredForm(Json::parse(R"({"x":{"y":null,"z":false}})")),
            Json::parse(R"({"x":{"z":false}})"));
}

// The bound is strict: keys 0 and 2 have largest 2 against twice 2 = 4 and become an array with a
// null gap, while keys 0 and 5 have 5 against 4 and stay an object.
TEST(WireForm, IntegerKeysBecomeArraysWhenDenseEnough) {
  struct Case {
    const char* stored;
    const char* wire;
  };
  const Case cases[] = {
      {R"({"0":1,"1":2,"2":3})", R"([1,2,3])"},
      {R"({"0":"a","2":"c"})", R"(["a",null,"c"])"},
      {R"({"1":"x"})", R"([null,"x"])"},
      {R"({"0":"a","5":"f"})", R"({"0":"a","5":"f"})"},
      {R"({"0":1,"a":2})", R"({"0":1,"a":2})"},
      {R"({"00":1})", R"({"00":1})"},
      {R"({"-1":1})", R"({"-1":1})"},
      {R"({"k":{"0":true,"1":false}})", R"({"k":[true,false]})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toWireForm(Json::parse(c.stored)), Json::parse(c.wire)) << c.stored;
  }
}

TEST(WireValue, ChecksKeysAndDepth) {
  EXPECT_TRUE(checkWireValue(Json::parse(R"({"a":{"b":1}})"), 0).ok());
  EXPECT_FALSE(checkWireValue(Json::parse(R"({"a.b":1})"), 0).ok());
  EXPECT_FALSE(checkWireValue(Json::parse(R"([{"$x":1}])"), 0).ok());
  // 32 nested objects just fit below the root; the same value one key further down reaches depth
  // 33.
  Json deep = 1;
  for (int i = 0; i < 32; ++i) deep = Json{{"k", deep}};
  EXPECT_TRUE(checkWireValue(deep, 0).ok());
  EXPECT_FALSE(checkWireValue(deep, 1).ok());
}

TEST(DataTree, SettingNullRemovesEmptyParents) {
  DataTree tree;
  tree.set(DbPath({"a", "b", "c"}), 1);
  tree.set(DbPath({"a", "x"}), 2);
  // Removing c leaves b empty, so b goes too, while a stays because of x.
  tree.set(DbPath({"a", "b", "c"}), nullptr);
  EXPECT_EQ(tree.root(), Json::parse(R"({"a":{"x":2}})"));
  tree.set(DbPath({"a", "x"}), nullptr);
  EXPECT_TRUE(tree.root().is_null());
  tree.set(DbPath({"p"}), 5);
  // A write below a number replaces that number with an object.
  tree.set(DbPath({"p", "q"}), 6);
  EXPECT_EQ(tree.valueAt(DbPath({"p"})), Json::parse(R"({"q":6})"));
}

}  // namespace
}  // namespace qv::server
