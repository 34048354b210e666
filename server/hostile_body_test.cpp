// Request bodies that once reached the JSON parser unbounded: every service must refuse them
// with a 400 and go on serving.

#include "server/testing/server_fixture.h"

#include <string>
#include <vector>

namespace qv::server::testing {
namespace {

// Gives each test its own new user. home_ is the path the database requests write to and read
// back, and it holds nothing until a test stores something there.
class HostileBody : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    user_ = signUp();
    home_ = "Users/" + user_.uid;
  }
  TestUser user_;
  std::string home_;
};

struct Target {
  std::string name;
  std::string method;
  std::string url;
  std::vector<std::string> headers;
};

TEST_F(HostileBody, EveryServiceRefusesDeepOrTrailingBodiesAndGoesOn) {
  const std::vector<std::string> json = {"Content-Type: application/json"};
  const Target targets[] = {
      {"database put", "PUT", dbUrl("main", home_, user_.idToken), {}},
      {"database patch", "PATCH", dbUrl("main", home_, user_.idToken), {}},
      {"database push", "POST", dbUrl("main", home_ + "/list", user_.idToken), {}},
      {"room service", "POST", url("/functions/onlineRoom_create"), json},
      {"score service", "POST", url("/scoreapi2/service/scoreapi/userLogin"),
       {"Content-Type: application/json", "Authorization: Bearer " + user_.idToken}},
      {"sign-up", "POST", url("/auth/v1/accounts:signUp?key=test"), json},
      {"token refresh", "POST", url("/auth/v1/token?key=test"), json},
  };
  // In order: balanced nesting 10,000 deep, the same never closed, deep nesting inside an object,
  // a second value behind a NUL byte, and a second value behind a space. The NUL is added as a
  // one-character string because a literal holding it would be cut off there when converted.
  const std::string bodies[] = {
      std::string(10'000, '[') + std::string(10'000, ']'),
      std::string(10'000, '['),
      R"({"a":[)" + std::string(10'000, '{') + std::string(10'000, '}') + "]}",
      "{\"a\":1}" + std::string(1, '\0') + "{\"b\":[[[",
      R"({"a":1} {"b":2})",
  };
  // Seven targets times five bodies make 35 requests to the same server, so a crash or hang on one
  // shows in those after it.
  for (const Target& target : targets) {
    for (const std::string& body : bodies) {
      const HttpResult reply = httpRequest(target.method, target.url, body, target.headers);
      // Only the first 20 characters of the body are printed, as some run to 20,000.
      EXPECT_EQ(reply.status, 400) << target.name << ": " << body.substr(0, 20) << " -> "
                                   << reply.body.substr(0, 200);
    }
  }
  // Nothing was written, and the server still answers.
  const HttpResult read = db("GET", "main", home_, user_.idToken);
  // The put, patch and push all aim at home_ or below it, so a body stored in spite of its 400
  // would show here instead of null.
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, "null");
}

// The counterpart to the refusals: brackets within a string must not count as depth. The escaped
// quote and backslash sit between the two runs, so a scanner that mishandles escapes would think
// the string had ended and count the 100 braces after it.
TEST_F(HostileBody, BracketsInsideTextsAreNoNesting) {
  const Json value = {{"note", std::string(100, '[') + "\"\\" + std::string(100, '{')},
                      {"other", std::string(100, ']')}};
  const HttpResult put = db("PUT", "main", home_, user_.idToken, value.dump());
  EXPECT_EQ(put.status, 200) << put.body;
  EXPECT_EQ(db("GET", "main", home_, user_.idToken).json(), value);
}

}  // namespace
}  // namespace qv::server::testing
