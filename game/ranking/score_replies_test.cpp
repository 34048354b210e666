/*
 * Feeds the reply readers literal statuses and bodies and checks what they accept, refuse or fall
 * back to. Most tests run a table of cases and print the case on failure, so a new rule is usually
 * one more row.
 */
#include "game/ranking/score_replies.h"

#include <gtest/gtest.h>

namespace qv::game {
namespace {

TEST(ScoreLoginReply, TakesUserIdAndCityFromAnObjectOnly) {
  const auto login = readScoreLogin(200, R"({"userId":42,"userCity":"ES","userName":"Ana"})");
  // Stops the test when the login is empty, as the lines below dereference it.
  ASSERT_TRUE(login);
  EXPECT_EQ(login->userId, 42);
  EXPECT_EQ(login->userCity, "ES");
  EXPECT_EQ(login->reply.at("userName"), "Ana");

  struct Case {
    int http;
    const char* body;
  };
  // Each row breaks one condition: the status, the object shape, the JSON syntax, the presence of
  // the id, its type, and the rule that nothing may follow the object.
  const Case refused[] = {
      {500, R"({"userId":42})"}, {200, "[]"}, {200, "not json"}, {200, R"({"userCity":"ES"})"},
      {200, R"({"userId":"42"})"}, {200, R"({"userId":1} trailing)"},
  };
  for (const Case& c : refused) EXPECT_FALSE(readScoreLogin(c.http, c.body)) << c.http << " " << c.body;
}

TEST(DeliveryVerdict, KeepsOnTransportFailureAndCode100Only) {
  struct Case {
    int http;
    const char* body;
    DeliveryVerdict verdict;
  };
  // The 503 row carries code 1 and is still kept, so the status outranks the body; 401 with code 6
  // is kept for the same reason, while code 7 under status 200 is dropped. A status without a
  // code, or one that is no object, counts as an answer without a code.
  const Case cases[] = {
      {200, R"({"status":{"code":1}})", DeliveryVerdict::Delivered},
      {200, R"({"status":{"code":100}})", DeliveryVerdict::Keep},
      {0, "", DeliveryVerdict::Keep},
      {503, R"({"status":{"code":1}})", DeliveryVerdict::Keep},
      {401, R"({"status":{"code":6}})", DeliveryVerdict::Keep},
      {200, R"({"status":{"code":7}})", DeliveryVerdict::Drop},
      {200, R"({"status":{}})", DeliveryVerdict::Drop},
      {200, R"({"status":1})", DeliveryVerdict::Drop},
      {200, R"({})", DeliveryVerdict::Drop},
      {200, "garbage", DeliveryVerdict::Drop},
  };
  for (const Case& c : cases) EXPECT_EQ(readDeliveryVerdict(c.http, c.body), c.verdict) << c.http << " " << c.body;
}

TEST(ScoreRankingReply, ReadsRowsInOrderAndLeavesOutRowsWithoutPlace) {
  // The second item has its place as 2.0 and no rating, so it is read as place 2 with rating 0.
  // The third has its place as text and the last is no object: these make up the two refused rows.
  const auto ranking = readScoreRanking(200, R"({"status":{"code":1},"ratingDatas":[
      {"userId":7,"googleId":"u7","userName":"Иван","userCity":"RU","userRating":1500,"userPlace":1},
      {"userId":8,"googleId":"u8","userPlace":2.0},
      {"userId":9,"googleId":"u9","userPlace":"3"},
      5]})");
  ASSERT_TRUE(ranking);
  ASSERT_EQ(ranking->rows.size(), 2u);
  EXPECT_EQ(ranking->rows[0].userName, "Иван");
  EXPECT_EQ(ranking->rows[0].userRating, 1500);
  EXPECT_EQ(ranking->rows[1].userPlace, 2);
  EXPECT_EQ(ranking->rows[1].userRating, 0);
  EXPECT_EQ(ranking->refusedRows, 2);
}

TEST(ScoreRankingReply, FailsWithoutStatusOneOrOnTransportFailure) {
  struct Case {
    int http;
    const char* body;
  };
  const Case failed[] = {
      {500, R"({"status":{"code":1},"ratingDatas":[]})"}, {200, R"({"status":{"code":5}})"},
      {200, R"({"ratingDatas":[]})"}, {200, R"({"status":{}})"}, {200, "[1]"},
  };
  for (const Case& c : failed) EXPECT_FALSE(readScoreRanking(c.http, c.body)) << c.body;
  // Code 1 without "ratingDatas" must give a ranking with no rows, unlike the failures above.
  const auto empty = readScoreRanking(200, R"({"status":{"code":1}})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->rows.empty());
}

TEST(ServerTimestampReply, NeedsStatus200AndAWholeTimestamp) {
  EXPECT_EQ(readServerTimestamp(200, R"({"timestamp":1772672523000})"), 1772672523000);
  EXPECT_FALSE(readServerTimestamp(500, R"({"timestamp":1})"));
  EXPECT_FALSE(readServerTimestamp(200, R"({"time":1})"));
  EXPECT_FALSE(readServerTimestamp(200, R"({"timestamp":"1"})"));
  // A fraction is refused rather than rounded.
  EXPECT_FALSE(readServerTimestamp(200, R"({"timestamp":1.5})"));
}

}  // namespace
}  // namespace qv::game
