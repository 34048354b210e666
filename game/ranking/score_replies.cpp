/*
 * Turns raw replies of the score service into typed values. Each reader has replyObject settle the
 * HTTP status, the JSON and the object shape, then picks fields with helpers that give nothing or
 * "" for a missing or mistyped one. A missing key field refuses the reply or the row, while a
 * missing side field takes a default.
 */
#include "game/ranking/score_replies.h"

#include <cmath>

#include "engine/net/json_reader.h"

namespace qv::game {
namespace {

using nlohmann::json;

constexpr int kHttpOk = 200;
constexpr int kCodeSuccess = 1;
constexpr int kCodeTryLater = 100;
// Rankings nest rows in a list in an object: a little room above that, no more.
constexpr std::size_t kMaxDepth = 6;

std::optional<json> replyObject(int httpStatus, std::string_view body) {
  if (httpStatus != kHttpOk) return std::nullopt;
  auto read = qv::readJson(body, {.maxDepth = kMaxDepth});
  if (!read.value || !read.value->is_object()) return std::nullopt;
  return std::move(read.value);
}

// Takes 2 and 2.0, but neither 2.5 nor "2". The bound of 9e15 lies just under 2^53, so a double
// below it holds whole numbers exactly and the cast cannot overflow; NaN and infinity fail the
// same comparison.
std::optional<std::int64_t> wholeNumber(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    if (std::fabs(v) < 9e15 && v == std::floor(v)) return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

std::string text(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "status" "code", when the reply has both.
std::optional<std::int64_t> statusCode(const json& reply) {
  const auto status = reply.find("status");
  if (status == reply.end() || !status->is_object()) return std::nullopt;
  return wholeNumber(*status, "code");
}

// Only the place is required: without it the row is refused, while other numbers fall back to 0
// and texts to "".
std::optional<LeaderboardRow> rankingRow(const json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto place = wholeNumber(item, "userPlace");
  if (!place) return std::nullopt;
  LeaderboardRow row;
  row.userId = wholeNumber(item, "userId").value_or(0);
  row.googleId = text(item, "googleId");
  row.userName = text(item, "userName");
  row.userCity = text(item, "userCity");
  row.userRating = wholeNumber(item, "userRating").value_or(0);
  row.userPlace = *place;
  return row;
}

}  // namespace

std::optional<ScoreLogin> readScoreLogin(int httpStatus, std::string_view body) {
  auto reply = replyObject(httpStatus, body);
  if (!reply) return std::nullopt;
  const auto userId = wholeNumber(*reply, "userId");
  if (!userId) return std::nullopt;
  // Braces evaluate from left to right, so the city is read before the reply is moved out. Putting
  // the reply first would read from an emptied object.
  return ScoreLogin{*userId, text(*reply, "userCity"), std::move(*reply)};
}

DeliveryVerdict readDeliveryVerdict(int httpStatus, std::string_view body) {
  // Tested apart from replyObject, which gives the same nullopt for a failed transport and for a
  // bad body. Here they differ: 503 keeps the points, 200 with garbage drops them.
  if (httpStatus != kHttpOk) return DeliveryVerdict::Keep;
  const auto reply = replyObject(httpStatus, body);
  const auto code = reply ? statusCode(*reply) : std::nullopt;
  if (!code) return DeliveryVerdict::Drop;
  if (*code == kCodeSuccess) return DeliveryVerdict::Delivered;
  if (*code == kCodeTryLater) return DeliveryVerdict::Keep;
  return DeliveryVerdict::Drop;
}

std::optional<ScoreRanking> readScoreRanking(int httpStatus, std::string_view body) {
  const auto reply = replyObject(httpStatus, body);
  // An empty optional differs from any number, so a reply without a code fails here too.
  if (!reply || statusCode(*reply) != kCodeSuccess) return std::nullopt;
  ScoreRanking ranking;
  const auto list = reply->find("ratingDatas");
  // A successful reply without a list is an empty ranking, not a failure.
  if (list == reply->end() || !list->is_array()) return ranking;
  for (const json& item : *list) {
    if (auto row = rankingRow(item)) {
      ranking.rows.push_back(std::move(*row));
    } else {
      ++ranking.refusedRows;
    }
  }
  return ranking;
}

std::optional<std::int64_t> readServerTimestamp(int httpStatus, std::string_view body) {
  const auto reply = replyObject(httpStatus, body);
  if (!reply) return std::nullopt;
  return wholeNumber(*reply, "timestamp");
}

}  // namespace qv::game
