/*
 * Runs prepared HTTP replies through serviceEvent() and checks status, decoded value and body,
 * then for failures the line from failureText(). Each row is one reply with its expected outcome.
 */
#include "engine/cloud/service_event.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv {
namespace {

using nlohmann::json;

struct ReplyCase {
  const char* name;
  int httpStatus;
  std::string body;
  AsyncStatus status;
  json value;
  const char* logged;  // part of the failure's log line ("" when it succeeds)
};

void PrintTo(const ReplyCase& row, std::ostream* out) { *out << row.name; }

// A transfer that completed, whatever its HTTP status. The query in the address holds a token, so
// that the test can prove it stays out of the log line.
AsyncEvent reply(int httpStatus, std::string body) {
  AsyncEvent event;
  event.kind = AsyncKind::Http;
  event.status = AsyncStatus::Completed;
  event.httpStatus = httpStatus;
  event.url = "http://127.0.0.1:1/db/main/Users/u.json?auth=secret-token";
  event.body = std::move(body);
  return event;
}

class ServiceEventTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ServiceEventTest, DecodesOnlyBoundedJson) {
  const ReplyCase& row = GetParam();
  const AsyncEvent event = serviceEvent(AsyncKind::Database, 7, "read", reply(row.httpStatus, row.body));
  EXPECT_EQ(event.status, row.status);
  EXPECT_EQ(event.value, row.value);
  // The raw body must come through unchanged even when its JSON is refused.
  EXPECT_EQ(event.body, row.body);
  if (row.status == AsyncStatus::Completed) return;
  const std::string line = failureText(event);
  // The row names only a part of the line, so the rest of the wording may change freely.
  EXPECT_NE(line.find(row.logged), std::string::npos) << line;
  EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

// TooLarge is 8,388,608 letters and two quotes, just 2 bytes over the limit, and otherwise valid
// JSON. The NUL is added as a string of its own because a plain literal would end there; the text
// after it must be noticed, not cut off. A 401 keeps its decoded error as the value although it
// failed.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServiceEventTest,
    ::testing::Values(
        ReplyCase{"Json", 200, R"({"a":[1,2]})", AsyncStatus::Completed, {{"a", {1, 2}}}, ""},
        ReplyCase{"EmptyBody", 200, "", AsyncStatus::Completed, nullptr, ""},
        ReplyCase{"Refusal", 401, R"({"error":"Permission denied"})", AsyncStatus::Failed,
                  {{"error", "Permission denied"}}, "HTTP 401, Permission denied"},
        ReplyCase{"NotJson", 200, "<html>", AsyncStatus::Failed, nullptr, "not valid JSON"},
        ReplyCase{"TenThousandDeep", 200, std::string(10'000, '[') + std::string(10'000, ']'),
                  AsyncStatus::Failed, nullptr, "nested deeper than"},
        ReplyCase{"MoreAfterANul", 200, "{\"a\":1}" + std::string(1, '\0') + "{\"b\":[[[",
                  AsyncStatus::Failed, nullptr, "followed by more text"},
        ReplyCase{"TooLarge", 200,
                  "\"" + std::string(kServiceReplyLimits.maxBytes, 'x') + "\"",
                  AsyncStatus::Failed, nullptr, "larger than"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qv
