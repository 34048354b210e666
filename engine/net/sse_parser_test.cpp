/*
 * Checks that the parser gives the same events however the stream is cut, and that its size limit
 * holds until a reset. Table rows pair a byte stream with the events it should give, and each row
 * is parsed at several piece sizes.
 */
#include "engine/net/sse_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv {

// This sits outside the unnamed namespace so that GoogleTest can find it through SseEvent's own
// namespace.
void PrintTo(const SseEvent& e, std::ostream* out) { *out << e.name << "{" << e.data << "}"; }

namespace {

struct StreamCase {
  const char* name;
  std::string bytes;
  std::vector<SseEvent> events;
};

void PrintTo(const StreamCase& row, std::ostream* out) { *out << row.name; }

// Feeds `bytes` cut into pieces of `size` bytes.
std::vector<SseEvent> parseInPieces(const std::string& bytes, std::size_t size) {
  SseParser parser;
  std::vector<SseEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += size) {
    EXPECT_TRUE(parser.feed(std::string_view(bytes).substr(at, size), events));
  }
  return events;
}

class SseParserTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(SseParserTest, GivesTheSameEventsHoweverTheBytesAreCut) {
  // Pieces of one byte part every CR from its LF and every field name from its value; the last
  // size feeds the stream whole.
  for (std::size_t size :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, GetParam().bytes.size()}) {
    EXPECT_EQ(parseInPieces(GetParam().bytes, size), GetParam().events) << "pieces of " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, SseParserTest,
    ::testing::Values(
        StreamCase{
            "PutThenKeepAlive",
            "event: put\ndata: {\"path\":\"/\",\"data\":1}\n\nevent: keep-alive\ndata: null\n\n",
            {{"put", R"({"path":"/","data":1})"}, {"keep-alive", "null"}}},
        StreamCase{"CrLfAndBareCrEndLines",
                   "event: a\r\ndata: 1\r\n\r\nevent: b\rdata: 2\r\r",
                   {{"a", "1"}, {"b", "2"}}},
        StreamCase{"DataLinesJoin",
                   "data: one\ndata: two\ndata:three\n\n",
                   {{"message", "one\ntwo\nthree"}}},
        StreamCase{"CommentsAndUnknownFieldsDoNotCount",
                   ": hello\nid: 4\nretry: 10\nevent: x\ndata: y\n\n",
                   {{"x", "y"}}},
        StreamCase{"EventWithoutDataIsDropped",
                   "event: lonely\n\nevent: put\ndata: 2\n\n",
                   {{"put", "2"}}},
        StreamCase{"UnfinishedEventWaits", "event: put\ndata: 1\n", {}},
        StreamCase{"OnlyTheFirstSpaceGoes", "data:  two spaces\n\n", {{"message", " two spaces"}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SseParser, AnEventOverTheLimitBreaksTheStreamUntilReset) {
  SseParser parser(100);
  std::vector<SseEvent> events;
  const std::string half(50, 'x');
  EXPECT_TRUE(parser.feed("data: " + half + "\n", events));
  // The first line left 51 bytes of data, its "\n" included. The 50th byte of this line makes 101,
  // over the limit of 100, so the parser stops before the line ends.
  EXPECT_FALSE(parser.feed("data: " + half + "\n\n", events));
  EXPECT_FALSE(parser.feed("data: 1\n\n", events));
  EXPECT_TRUE(events.empty());
  parser.reset();
  EXPECT_TRUE(parser.feed("data: 1\n\n", events));
  // The data held from before the break must not leak into this event.
  EXPECT_EQ(events, (std::vector<SseEvent>{{"message", "1"}}));
}

}  // namespace
}  // namespace qv
