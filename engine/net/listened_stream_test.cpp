/*
 * Tests ListenedStream by feeding it event text built by the helpers below and checking the
 * outcomes that come out. The cases cover the value rebuilt from successive changes, the events
 * and malformed data that end a connection, the depth limit from both sides, and the state that a
 * new connection resets.
 */
#include "engine/net/listened_stream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv {
namespace {

using nlohmann::json;
using Kind = StreamOutcome::Kind;

// dump() without an indent writes no line breaks, so the data always fits on one "data:" line; the
// blank line ends the event.
std::string event(const std::string& name, const json& data) {
  return "event: " + name + "\ndata: " + data.dump() + "\n\n";
}

std::string change(const std::string& name, const std::string& path, const json& data) {
  // nlohmann reads a braced list of string-first pairs as an object, so this is {"path": ...,
  // "data": ...}.
  return event(name, {{"path", path}, {"data", data}});
}

std::string repeated(std::string_view part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

// {"a":{"a":...{"a":1}...}} with `depth` objects.
json nestedObjects(std::size_t depth) {
  // Built from the inside out: for depth 2, 1 becomes {"a":1} and then {"a":{"a":1}}.
  json value = 1;
  for (std::size_t i = 0; i < depth; ++i) value = json{{"a", std::move(value)}};
  return value;
}

// Returns only the outcomes of this call; the stream keeps its state between calls.
std::vector<StreamOutcome> feed(ListenedStream& stream, const std::string& bytes) {
  std::vector<StreamOutcome> out;
  stream.feed(bytes, out);
  return out;
}

TEST(ListenedStream, EveryChangeGivesTheWholeValueAndKeepAlivesNothing) {
  ListenedStream stream;
  stream.startConnection();
  const auto out =
      feed(stream, change("put", "/", {{"a", 1}}) + event("keep-alive", nullptr) +
                       change("patch", "/", {{"b/c", 2}}) + change("put", "/a", nullptr));
  // Four events give three outcomes, because the keep-alive adds none. The patch key "b/c" creates
  // "c" inside a new "b" and leaves "a" alone; the null put then removes "a".
  ASSERT_EQ(out.size(), 3u);
  // The extra parentheses keep the macro from splitting its arguments at commas inside the braces.
  EXPECT_EQ(out[0].value, (json{{"a", 1}}));
  EXPECT_EQ(out[1].value, (json{{"a", 1}, {"b", {{"c", 2}}}}));
  EXPECT_EQ(out[2].value, (json{{"b", {{"c", 2}}}}));
  for (const auto& o : out) EXPECT_EQ(o.kind, Kind::Value);
}

struct EndCase {
  const char* name;
  std::string bytes;
  Kind kind;
};

void PrintTo(const EndCase& row, std::ostream* out) { *out << row.name; }

class ListenedStreamEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ListenedStreamEndTest, EndsTheConnectionAndIgnoresWhatFollows) {
  ListenedStream stream;
  stream.startConnection();
  // The tested bytes sit between two valid puts. Exactly two outcomes prove that the first put was
  // applied and that the last one was ignored, though all came in the same feed.
  const auto out = feed(stream, change("put", "/", 1) + GetParam().bytes + change("put", "/", 2));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].value, 1);
  EXPECT_EQ(out[1].kind, GetParam().kind);
}

// The Broken rows fail at different stages: data that readJson refuses (bad syntax, too deep, text
// after a NUL), a change with no "path", and changes that ListenedValue refuses (a patch that is
// not an object, or too many keys in the path or in a patch key). The NUL is added as a separate
// std::string because a literal would be cut there.
INSTANTIATE_TEST_SUITE_P(
    Ends, ListenedStreamEndTest,
    ::testing::Values(EndCase{"Cancel", event("cancel", nullptr), Kind::Cancelled},
                      EndCase{"AuthRevoked", event("auth_revoked", "credential is no longer valid"),
                              Kind::Revoked},
                      EndCase{"DataThatIsNoJson", "event: put\ndata: {nope\n\n", Kind::Broken},
                      EndCase{"ChangeWithoutPath", event("put", {{"data", 1}}), Kind::Broken},
                      EndCase{"PatchOfANonObject", change("patch", "/", 3), Kind::Broken},
                      EndCase{"DataTenThousandDeep",
                              "event: put\ndata: {\"path\":\"/\",\"data\":" +
                                  repeated("[", 10'000) + repeated("]", 10'000) + "}\n\n",
                              Kind::Broken},
                      EndCase{"PathOfTenThousandKeys", change("put", repeated("/a", 10'000), 1),
                              Kind::Broken},
                      EndCase{"PatchKeyOfTenThousandKeys",
                              change("patch", "/", {{repeated("a/", 10'000), 1}}), Kind::Broken},
                      EndCase{"DataFollowedByANul",
                              "event: put\ndata: {\"path\":\"/\",\"data\":1}" +
                                  std::string(1, '\0') + "{\"b\":[[[\n\n",
                              Kind::Broken}),
    [](const auto& row) { return std::string(row.param.name); });

// What a database holds at its deepest must still come through.
TEST(ListenedStream, TakesValuesAsDeepAsTheDatabaseHolds) {
  ListenedStream stream;
  stream.startConnection();
  // The object around "path" and "data" adds one level, so the first event opens kMaxDbDepth + 1
  // containers, exactly what kDbEventLimits allows. The second reaches the same depth through its
  // path, which has the largest number of keys put() accepts.
  const auto out = feed(stream, change("put", "/", nestedObjects(kMaxDbDepth)) +
                                    change("put", repeated("/k", kMaxDbDepth), 2));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::Value);
  EXPECT_EQ(out[0].value, nestedObjects(kMaxDbDepth));
  EXPECT_EQ(out[1].kind, Kind::Value);
  // A JSON pointer has the same "/k/k" form as the path, so one string serves for both.
  EXPECT_EQ(out[1].value.at(json::json_pointer(repeated("/k", kMaxDbDepth))), 2);
}

TEST(ListenedStream, ANewConnectionStartsOverAndKeepsTheRefusalText) {
  ListenedStream stream;
  stream.startConnection();
  feed(stream, change("put", "/", {{"a", 1}}));
  EXPECT_TRUE(stream.sawEvent());

  stream.startConnection();
  EXPECT_FALSE(stream.sawEvent());
  EXPECT_TRUE(feed(stream, R"({"error" : "Permission denied"})").empty());
  // This parses only if startConnection() cleared the old text: the first connection's bytes were
  // also kept as refusal text, since they arrived before any event had been seen.
  EXPECT_EQ(json::parse(stream.refusal()), (json{{"error", "Permission denied"}}));
}

TEST(ListenedStream, EventsOfKindsAddedLaterAreSkipped) {
  ListenedStream stream;
  stream.startConnection();
  const auto out = feed(stream, event("rules_changed", nullptr) + change("put", "/", "v"));
  // The unknown event neither produces an outcome nor ends the stream, so the put after it still
  // arrives.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].value, "v");
}

}  // namespace
}  // namespace qv
