/*
 * Checks the three address and request helpers with tables of cases, without any network. Each
 * table has a row type, a PrintTo() that labels the row in listings, and one test body that runs
 * once per row. The rows sit close to the border between accepted and refused, so a change in the
 * parsing shows up as a named or numbered case.
 */
#include "engine/net/http_request_check.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qv {
namespace {

// Only whether the request may go is compared, not the wording of the problem, so messages can
// change freely.
struct ProblemCase {
  const char* name;
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  bool sendable;
};

void PrintTo(const ProblemCase& row, std::ostream* out) { *out << row.name; }

class HttpRequestProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(HttpRequestProblemTest, RefusesWhatWouldSplitOrRedirectTheRequest) {
  HttpRequest request;
  request.method = GetParam().method;
  request.url = GetParam().url;
  request.headers = GetParam().headers;

  EXPECT_EQ(!httpRequestProblem(request).has_value(), GetParam().sendable);
}

// Each refused row has a single fault and is otherwise valid, so it tests one check alone. The NUL
// row gives its length of 3, as the string would otherwise end after "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpRequestProblemTest,
    ::testing::Values(
        ProblemCase{"PlainGet", "GET", "http://127.0.0.1:8080/a?b=c", {}, true},
        ProblemCase{"HttpsUpperCaseScheme", "PATCH", "HTTPS://example.org/x.json", {}, true},
        ProblemCase{"EmptyHeaderValue", "PUT", "http://h/", {{"X-Empty", ""}}, true},
        ProblemCase{"EmptyMethod", "", "http://h/", {}, false},
        ProblemCase{"MethodWithLineBreak", "GET\r\nX: 1", "http://h/", {}, false},
        ProblemCase{"NoScheme", "GET", "127.0.0.1/x", {}, false},
        ProblemCase{"FileScheme", "GET", "file:///etc/passwd", {}, false},
        ProblemCase{"FtpScheme", "GET", "ftp://h/x", {}, false},
        ProblemCase{"HeaderNameWithSpace", "GET", "http://h/", {{"X A", "1"}}, false},
        ProblemCase{"EmptyHeaderName", "GET", "http://h/", {{"", "1"}}, false},
        ProblemCase{"HeaderValueWithNewline", "GET", "http://h/", {{"X", "a\nb"}}, false},
        ProblemCase{"HeaderValueWithNul", "GET", "http://h/", {{"X", std::string("a\0b", 3)}},
                    false}),
    [](const auto& named) { return std::string(named.param.name); });

struct LogCase {
  const char* url;
  const char* shown;
};

void PrintTo(const LogCase& row, std::ostream* out) { *out << row.url; }

class UrlForLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(UrlForLogTest, DropsCredentialsQueryAndFragment) {
  EXPECT_EQ(urlForLog(GetParam().url), GetParam().shown);
}

// The '@' in "/a@b/c" comes after the first slash and belongs to the path, so it stays. Text
// without a scheme is kept up to its '?', and an empty address stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlForLogTest,
    ::testing::Values(LogCase{"http://h:1/db/main/Users.json?auth=secret", "http://h:1/db/main/Users.json"},
                      LogCase{"https://user:pass@h/path#part", "https://h/path"},
                      LogCase{"https://h/a@b/c", "https://h/a@b/c"},
                      LogCase{"http://user@h", "http://h"},
                      LogCase{"not a url?x", "not a url"},
                      LogCase{"", ""}));

struct LoopbackCase {
  const char* url;
  bool loopback;
};

void PrintTo(const LoopbackCase& row, std::ostream* out) { *out << row.url; }

class IsLoopbackUrlTest : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(IsLoopbackUrlTest, KnowsThisMachinesAddresses) {
  EXPECT_EQ(isLoopbackUrl(GetParam().url), GetParam().loopback);
}

// The refused rows carry a loopback name where it is not the host: in the path, as the start of a
// longer name, or as the user name before '@'. The unclosed bracket leaves an empty host, which is
// not loopback either.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsLoopbackUrlTest,
    ::testing::Values(LoopbackCase{"http://127.0.0.1:8080/db", true},
                      LoopbackCase{"http://127.1.2.3", true},
                      LoopbackCase{"http://LocalHost/x", true},
                      LoopbackCase{"http://[::1]:9000/x", true},
                      LoopbackCase{"http://user@127.0.0.1/x", true},
                      LoopbackCase{"https://example.org/127.0.0.1", false},
                      LoopbackCase{"https://127.0.0.1.example.org/", false},
                      LoopbackCase{"https://localhost.example.org/", false},
                      LoopbackCase{"http://127.0.0.1@example.org/", false},
                      LoopbackCase{"http://[::1", false},
                      LoopbackCase{"", false}));

}  // namespace
}  // namespace qv
