/*
 * Drives sign-up and refresh over HTTP against the fixture's server, then checks the token and
 * base64url functions directly. Expiry and the sign-up cap are reached by moving the fixture's
 * clock with advance, so the tests do not wait. Settings that are read when the server is built
 * have to be changed between stopServer and startServer.
 */
#include "server/auth/jwt.h"
#include "server/core/digest.h"
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

class SignIn : public ServerFixture {
 protected:
  HttpResult refresh(const std::string& body) {
    return httpRequest("POST", url("/auth/v1/token?key=test"), body,
                       {"Content-Type: application/x-www-form-urlencoded"});
  }
  // Takes the middle part without checking the signature: in "h.c.s" the dots are at 1 and 3, so
  // one character is read from position 2. Text that does not decode to JSON makes parse throw and
  // fails the test.
  static Json claimsOf(const std::string& token) {
    const auto first = token.find('.');
    const auto second = token.find('.', first + 1);
    bool ok = false;
    return Json::parse(base64UrlDecode(token.substr(first + 1, second - first - 1), ok));
  }
};

TEST_F(SignIn, SignUpGivesAnAnonymousAccount) {
  const auto reply = httpRequest("POST", url("/auth/v1/accounts:signUp?key=test"),
                                 R"({"returnSecureToken":true})", {"Content-Type: application/json"});
  ASSERT_EQ(reply.status, 200);
  const Json j = reply.json();
  EXPECT_EQ(j["kind"], "identitytoolkit#SignupNewUserResponse");
  EXPECT_EQ(j["expiresIn"], "3600");
  EXPECT_FALSE(j.value("refreshToken", "").empty());
  const std::string uid = j["localId"];
  const Json claims = claimsOf(j["idToken"]);
  EXPECT_EQ(claims["sub"], uid);
  EXPECT_EQ(claims["user_id"], uid);
  // The exact times hold because the clock has not been moved since the start.
  EXPECT_EQ(claims["iat"], kStartMs / 1000);
  EXPECT_EQ(claims["exp"], kStartMs / 1000 + 3600);
  EXPECT_EQ(claims["firebase"]["sign_in_provider"], "anonymous");
  EXPECT_NE(signUp().uid, uid) << "every sign-up is a new account";
}

TEST_F(SignIn, RefreshGivesANewIdTokenForTheSameUser) {
  const TestUser user = signUp();
  advance(3000 * 1000);
  const auto reply = refresh("grant_type=refresh_token&refresh_token=" + user.refreshToken);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json j = reply.json();
  EXPECT_EQ(j["user_id"], user.uid);
  EXPECT_EQ(j["token_type"], "Bearer");
  EXPECT_EQ(j["expires_in"], "3600");
  EXPECT_EQ(j["refresh_token"], user.refreshToken);
  EXPECT_EQ(j["id_token"], j["access_token"]);
  // The clock is now 4000 seconds past sign-up. The first token ended at 3600, while the one
  // issued at 3000 lasts until 6600.
  advance(1000 * 1000);
  EXPECT_EQ(db("GET", "main", "Users/" + user.uid, user.idToken).status, 401) << "old one expired";
  EXPECT_EQ(db("GET", "main", "Users/" + user.uid, j["id_token"]).status, 200);
}

TEST_F(SignIn, RefreshErrors) {
  struct Case {
    std::string body;
    std::string message;
  };
  // The bodies fail at the lookup, at the missing token and at the grant type. The last one
  // carries a refresh token as well, so it shows that the grant type is judged first.
  const Case cases[] = {
      {"grant_type=refresh_token&refresh_token=nope", "INVALID_REFRESH_TOKEN"},
      {"grant_type=refresh_token", "MISSING_REFRESH_TOKEN"},
      {"grant_type=password&refresh_token=x", "INVALID_GRANT_TYPE"},
  };
  for (const auto& c : cases) {
    const auto reply = refresh(c.body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json()["error"]["message"], c.message);
    EXPECT_EQ(reply.json()["error"]["code"], 400);
  }
}

TEST_F(SignIn, AccountsAndTokensSurviveARestart) {
  const TestUser user = signUp();
  // A restart drops the in-memory maps, so both calls below need the account loaded from storage.
  // The old id token also needs the signing key to be the same as before.
  stopServer();
  startServer();
  EXPECT_EQ(db("GET", "main", "Users/" + user.uid, user.idToken).status, 200);
  EXPECT_EQ(refresh("grant_type=refresh_token&refresh_token=" + user.refreshToken).status, 200);
}

TEST_F(SignIn, SignUpsPerAddressAreCappedOverTheHour) {
  // The limiter takes its cap in the AuthHttp constructor, so a running server would not notice
  // the change.
  stopServer();
  settings_.signUpsPerAddressPerHour = 3;
  startServer();
  const auto signUpReply = [&] {
    return httpRequest("POST", url("/auth/v1/accounts:signUp?key=test"),
                       R"({"returnSecureToken":true})", {"Content-Type: application/json"});
  };
  std::vector<TestUser> made;
  // These three use up the whole allowance, so the next sign-up has to be refused.
  for (int i = 0; i < 3; ++i) made.push_back(signUp());
  const auto refused = signUpReply();
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.json()["error"]["message"], "TOO_MANY_ATTEMPTS_TRY_LATER");
  EXPECT_FALSE(refused.json().contains("localId")) << "no account is made";
  EXPECT_EQ(refresh("grant_type=refresh_token&refresh_token=" + made[0].refreshToken).status, 200)
      << "accounts already made keep refreshing";
  // The cap refills over the hour: a little over a third of it gives back one sign-up.
  advance(21 * 60 * 1000);
  // At 3 per hour one sign-up comes back every 20 minutes. After 21 minutes there is 1.05 of one,
  // enough for this call but not for the next.
  EXPECT_EQ(signUpReply().status, 200);
  EXPECT_EQ(signUpReply().status, 429);
}

TEST(Jwt, SignatureCoversHeaderAndClaims) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  const std::string token = signJwt({{"sub", "u"}}, key);
  ASSERT_TRUE(verifyJwt(token, key));
  EXPECT_EQ((*verifyJwt(token, key))["sub"], "u");
  EXPECT_FALSE(verifyJwt(token, "another key of the same length!!"));
  std::string changed = token;
  // This flips one bit in the second character of the claims. The token keeps its three parts, so
  // it is the signature that has to give the change away.
  changed[token.find('.') + 2] ^= 1;
  EXPECT_FALSE(verifyJwt(changed, key));
  EXPECT_FALSE(verifyJwt("a.b", key));
  // The text ends in a dot, so it has three parts with an empty signature and gets past the split.
  const std::string unsignedToken = base64UrlEncode(R"({"alg":"none"})") + "." +
                                    base64UrlEncode(R"({"sub":"u"})") + ".";
  EXPECT_FALSE(verifyJwt(unsignedToken, key));
  bool ok = false;
  EXPECT_EQ(base64UrlDecode("QQ", ok), "A");
  EXPECT_TRUE(ok);
  // Two characters carry 12 bits, one byte and 4 spare. "QQ" leaves 0000 and "QR" leaves 0001.
  base64UrlDecode("QR", ok);
  EXPECT_FALSE(ok) << "one text per byte string: the unused bits must be zero";
}

}  // namespace
}  // namespace qv::server::testing
