/*
 * Table tests for the value forms, the edits of a stored tree, the location addresses, and the
 * value a listener rebuilds from events. The expected results are written out as JSON literals, so
 * each row can be read as an example of the rule it is named after. The listener tests rest on the
 * same stored and wire forms, and they catch a change in the array rule that shows up after a
 * series of edits.
 */
#include "engine/net/db_wire.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/net/listened_value.h"

namespace qv {
namespace {

using nlohmann::json;

// One printer serves the row types here, because the constraint asks for nothing but a name
// member. GoogleTest then shows that name when a row fails.
template <typename Case>
requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

struct FormCase {
  const char* name;
  json wire;
  json stored;
  json readBack;  // the wire form the database answers with
};

class ValueFormTest : public ::testing::TestWithParam<FormCase> {};

// The second check starts from the row's stored column, not from the result of the first, so a
// fault in one direction does not hide or cause one in the other.
TEST_P(ValueFormTest, StoresAndReadsBackAsTheDatabaseDoes) {
  EXPECT_EQ(toStoredForm(GetParam().wire), GetParam().stored);
  EXPECT_EQ(toWireForm(GetParam().stored), GetParam().readBack);
}

// In these literals nlohmann reads a braced list as an object when each item is a pair starting
// with a text, and as an array otherwise: {{"a", 1}} is an object, {"x", "y"} an array.
INSTANTIATE_TEST_SUITE_P(
    Forms, ValueFormTest,
    ::testing::Values(
        FormCase{"Text", "hi", "hi", "hi"}, FormCase{"Null", nullptr, nullptr, nullptr},
        FormCase{"EmptyObjectVanishes", {{"a", json::object()}}, nullptr, nullptr},
        FormCase{"NullMembersDrop", {{"a", 1}, {"b", nullptr}}, {{"a", 1}}, {{"a", 1}}},
        FormCase{"ArrayBecomesIndexedObject", {"x", "y"}, {{"0", "x"}, {"1", "y"}}, {"x", "y"}},
        FormCase{"ArrayNullsLeaveGaps",
                 {"a", nullptr, "c"},
                 {{"0", "a"}, {"2", "c"}},
                 {"a", nullptr, "c"}},
        FormCase{"SparseIndicesStayAnObject",
                 {{"0", "a"}, {"5", "b"}},
                 {{"0", "a"}, {"5", "b"}},
                 {{"0", "a"}, {"5", "b"}}},
        FormCase{"LeadingZeroIsNoIndex",
                 {{"0", "a"}, {"01", "b"}},
                 {{"0", "a"}, {"01", "b"}},
                 {{"0", "a"}, {"01", "b"}}},
        FormCase{"NestedArrays",
                 {{"m", {{1, 2}, {3}}}},
                 {{"m", {{"0", {{"0", 1}, {"1", 2}}}, {"1", {{"0", 3}}}}}},
                 {{"m", {{1, 2}, {3}}}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The value at path is replaced by stored, and after is the whole tree that must result.
struct SetCase {
  const char* name;
  json root;
  std::string path;
  json stored;
  json after;
};

class SetStoredTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetStoredTest, PutsTheValueAndPrunesWhatEmpties) {
  // The parameter is const and setStored() edits in place, so the test works on a copy.
  json root = GetParam().root;
  setStored(root, splitDbPath(GetParam().path), GetParam().stored);
  EXPECT_EQ(root, GetParam().after);
}

// The delete rows cover the three endings: pruning stops at a parent with another child (k stays),
// the root itself empties and turns null, or the path is not found and nothing is touched.
INSTANTIATE_TEST_SUITE_P(
    Sets, SetStoredTest,
    ::testing::Values(
        SetCase{"IntoNothing", nullptr, "/a/b", 1, {{"a", {{"b", 1}}}}},
        SetCase{"ReplacesTheRoot", {{"a", 1}}, "/", "x", "x"},
        SetCase{"TextOnTheWayBecomesAnObject", {{"a", "t"}}, "a/b", 2, {{"a", {{"b", 2}}}}},
        SetCase{"NullDeletesAndEmptyParentsGo",
                {{"a", {{"b", {{"c", 1}}}}}, {"k", 1}},
                "/a/b/c",
                nullptr,
                {{"k", 1}}},
        SetCase{"DeletingTheLastKeyLeavesNull", {{"a", 1}}, "a", nullptr, nullptr},
        SetCase{"DeletingWhatIsNotThereChangesNothing", {{"a", 1}}, "/x/y", nullptr, {{"a", 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DbPath, SplitsOnSlashesAndSkipsEmptyKeys) {
  EXPECT_EQ(splitDbPath("/Users/abc/"), (std::vector<std::string>{"Users", "abc"}));
  EXPECT_EQ(splitDbPath("a//b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(splitDbPath("/").empty());
  EXPECT_TRUE(splitDbPath("").empty());
}

TEST(DbPath, AddressEncodesEveryKeySoNoneCanReachTheQuery) {
  // The instance ends in a slash here and not in the next call; both must give a single slash
  // before the first key.
  EXPECT_EQ(dbLocationUrl("http://h/db/main/", "Users/a b"), "http://h/db/main/Users/a%20b.json");
  EXPECT_EQ(dbLocationUrl("http://h/db/main", "x?auth=y#z"),
            "http://h/db/main/x%3Fauth%3Dy%23z.json");
  EXPECT_EQ(dbLocationUrl("http://h/db/main", ""), "http://h/db/main/.json");
  // An HTTP client may fold a plain ".." and ask for main/versions, so the dots have to arrive
  // encoded.
  EXPECT_EQ(dbLocationUrl("http://h/db/main", "a/../versions"),
            "http://h/db/main/a/%2E%2E/versions.json");
}

// A listened location's events, applied in order, and the value the listener then holds.
struct EventsCase {
  const char* name;
  std::vector<std::pair<std::string, json>> events;  // "put /path" or "patch /path", data
  json value;
};

class ListenedValueTest : public ::testing::TestWithParam<EventsCase> {};

TEST_P(ListenedValueTest, RebuildsTheWholeValueFromPutsAndPatches) {
  ListenedValue value;
  // The order matters, as an event changes what the earlier ones left behind.
  for (const auto& [event, data] : GetParam().events) {
    const auto space = event.find(' ');
    // "put /b" splits at its first space into the kind "put" and the path "/b".
    const std::string kind = event.substr(0, space), path = event.substr(space + 1);
    if (kind == "put") {
      value.put(path, data);
    } else {
      EXPECT_TRUE(value.patch(path, data));
    }
  }
  EXPECT_EQ(value.wire(), GetParam().value);
}

// In the density row, deleting index 0 and setting index 9 leaves keys 1 and 9. As 9 is not below
// twice the count of 2, the list reads as an object. In the element row keys 0 to 2 are dense, so
// the list stays an array and grows by "w".
INSTANTIATE_TEST_SUITE_P(
    Events, ListenedValueTest,
    ::testing::Values(
        EventsCase{"FirstPutIsTheWholeValue", {{"put /", {{"a", 1}}}}, {{"a", 1}}},
        EventsCase{"PutBelowChangesOneChild",
                   {{"put /", {{"a", 1}, {"b", 2}}}, {"put /b", 3}},
                   {{"a", 1}, {"b", 3}}},
        EventsCase{
            "NullDeletes", {{"put /", {{"a", 1}, {"b", 2}}}, {"put /a", nullptr}}, {{"b", 2}}},
        EventsCase{
            "DeletingEverythingLeavesNull", {{"put /", {{"a", 1}}}, {"put /a", nullptr}}, nullptr},
        EventsCase{"PatchWithNestedPaths",
                   {{"put /", {{"p", {{"x", 1}}}}}, {"patch /", {{"p/y", 2}, {"q", "n"}}}},
                   {{"p", {{"x", 1}, {"y", 2}}}, {"q", "n"}}},
        EventsCase{"PatchBelowTheLocation",
                   {{"put /", nullptr}, {"patch /players", {{"u1", 5}, {"u2", 6}}}},
                   {{"players", {{"u1", 5}, {"u2", 6}}}}},
        EventsCase{"ArrayElementChanges",
                   {{"put /", {{"list", {"x", "y"}}}}, {"put /list/1", "z"}, {"put /list/2", "w"}},
                   {{"list", {"x", "z", "w"}}}},
        EventsCase{
            "ArrayLosingItsDensityTurnsIntoAnObject",
            {{"put /", {{"list", {"a", "b"}}}}, {"put /list/0", nullptr}, {"put /list/9", "c"}},
            {{"list", {{"1", "b"}, {"9", "c"}}}}},
        EventsCase{"ANewWholeValueReplacesAll", {{"put /", {{"a", 1}}}, {"put /", "t"}}, "t"}),
    [](const auto& row) { return std::string(row.param.name); });

// A refused patch must report false and leave the earlier value as it was.
TEST(ListenedValue, PatchOfANonObjectIsRefused) {
  ListenedValue value;
  value.put("/", {{"a", 1}});
  EXPECT_FALSE(value.patch("/", 5));
  EXPECT_EQ(value.wire(), (json{{"a", 1}}));
}

}  // namespace
}  // namespace qv
