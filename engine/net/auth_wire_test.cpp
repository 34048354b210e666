/*
 * Checks the reply parsers against one complete sign-up reply and copies of it with a single part
 * removed or changed. The table rows go through parseSignUpReply; the refresh reply and the error
 * codes have tests of their own. No network is involved, as the replies are JSON built in place.
 */
#include "engine/net/auth_wire.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv {
namespace {

using nlohmann::json;

// One row of the table: the reply to parse and whether a token must come out of it.
struct ReplyCase {
  const char* name;
  json reply;
  bool usable;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of its contents.
void PrintTo(const ReplyCase& row, std::ostream* out) { *out << row.name; }

const json kSignUp = {{"kind", "identitytoolkit#SignupNewUserResponse"},
                      {"idToken", "id"},
                      {"refreshToken", "refresh"},
                      {"expiresIn", "3600"},
                      {"localId", "uid"}};

// The reply is taken by value, so the shared kSignUp stays whole for the other rows.
json without(json reply, const char* key) {
  reply.erase(key);
  return reply;
}

json with(json reply, const char* key, json value) {
  reply[key] = std::move(value);
  return reply;
}

class SignUpReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SignUpReplyTest, IsUsableOnlyWithEveryPart) {
  const auto issued = parseSignUpReply(GetParam().reply);
  // The assertion ends the test on a mismatch. Rows that are rightly refused pass here and skip
  // the checks below, which need a token.
  ASSERT_EQ(issued.has_value(), GetParam().usable);
  if (issued) {
    EXPECT_EQ(issued->userId, "uid");
    EXPECT_EQ(issued->idToken, "id");
    EXPECT_EQ(issued->refreshToken, "refresh");
  }
}

// The lifetime rows cover both accepted types, "3600" and 3600, and two refusals: "soon" has no
// digits to read, and "0" parses but is not positive.
INSTANTIATE_TEST_SUITE_P(
    Replies, SignUpReplyTest,
    ::testing::Values(ReplyCase{"Whole", kSignUp, true},
                      ReplyCase{"LifetimeAsNumber", with(kSignUp, "expiresIn", 3600), true},
                      ReplyCase{"NoUser", without(kSignUp, "localId"), false},
                      ReplyCase{"NoRefreshToken", without(kSignUp, "refreshToken"), false},
                      ReplyCase{"EmptyIdToken", with(kSignUp, "idToken", ""), false},
                      ReplyCase{"LifetimeNotANumber", with(kSignUp, "expiresIn", "soon"), false},
                      ReplyCase{"LifetimeZero", with(kSignUp, "expiresIn", "0"), false},
                      ReplyCase{"NotAnObject", json::array(), false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RefreshReply, TakesTheTokenCallsOwnNames) {
  const json reply = {{"access_token", "id"},   {"expires_in", "3600"}, {"token_type", "Bearer"},
                      {"refresh_token", "r2"},  {"id_token", "id"},     {"user_id", "uid"},
                      {"project_id", "quorvel"}};
  // The new refresh token "r2" must be handed on, since it differs from the one in kSignUp.
  const auto issued = parseRefreshReply(reply);
  ASSERT_TRUE(issued);
  EXPECT_EQ(issued->refreshToken, "r2");
  EXPECT_EQ(issued->expiresInSeconds, 3600);
  EXPECT_FALSE(parseRefreshReply(kSignUp)) << "the sign-up names are not the refresh names";
}

TEST(AuthError, CodeComesFromTheMessage) {
  EXPECT_EQ(
      authErrorCode(json::parse(R"({"error":{"code":400,"message":"INVALID_REFRESH_TOKEN"}})")),
      "INVALID_REFRESH_TOKEN");
  EXPECT_EQ(
      authErrorCode(json::parse(R"({"error":{"message":"TOO_MANY_ATTEMPTS_TRY_LATER : wait"}})")),
      "TOO_MANY_ATTEMPTS_TRY_LATER");
  EXPECT_EQ(authErrorCode(json::parse(R"({"ok":1})")), "");
  // A code that wrongly counted as a dead session would lead to a new sign-up, and so to another
  // user.
  EXPECT_TRUE(isDeadSessionError("INVALID_REFRESH_TOKEN"));
  EXPECT_FALSE(isDeadSessionError("API_KEY_INVALID"))
      << "a bad key is no reason to drop the player";
}

}  // namespace
}  // namespace qv
