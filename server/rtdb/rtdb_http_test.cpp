/*
 * Drives the database's REST interface through a running server, checking both the answers and
 * what a later read returns. Each test starts with a newly signed-up user and works below that
 * user's own record, where the access rules let it write. Time comes from the fixture: it stands
 * at kStartMs until a test calls advance(), so timestamps can be compared exactly.
 */
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

// Paths given to put() and get() are relative to the user's record, and "" means the record
// itself. put() returns the raw result so that a test can look at a refusal; get() expects a 200
// and so suits only reads that must succeed.
class DatabaseRest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    user_ = signUp();
    home_ = "Users/" + user_.uid;
  }
  HttpResult put(const std::string& rel, const std::string& body, const std::string& query = "") {
    return db("PUT", "main", home_ + rel, user_.idToken, body, query);
  }
  Json get(const std::string& rel = "", const std::string& query = "") {
    const auto r = db("GET", "main", home_ + rel, user_.idToken, "", query);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json();
  }
  TestUser user_;
  std::string home_;
};

TEST_F(DatabaseRest, MissingLocationReadsAsNull) {
  const auto r = db("GET", "main", home_ + "/nothing", user_.idToken);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "null");
  EXPECT_NE(r.contentType.find("application/json"), std::string::npos);
}

TEST_F(DatabaseRest, PutReplacesAndEchoes) {
  auto r = put("", R"({"a":1,"b":{"c":2}})");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.json(), Json::parse(R"({"a":1,"b":{"c":2}})"));
  // The second PUT names only "a", and "b" must be gone afterwards; a merge would have left it
  // there.
  put("", R"({"a":5})");
  EXPECT_EQ(get(), Json::parse(R"({"a":5})"));
}

TEST_F(DatabaseRest, NullDeletesAndEmptyObjectsDoNotExist) {
  // "gone" holds nothing but an empty object, so the emptiness travels up and removes both levels;
  // "zero" is dropped as a null.
  put("", R"({"keep":1,"gone":{"deep":{}}, "zero":null})");
  EXPECT_EQ(get(), Json::parse(R"({"keep":1})"));
  // Deleting the last child empties the user's record too, which is why the next read gives null
  // and not {}.
  EXPECT_EQ(put("/keep", "null").body, "null");
  EXPECT_EQ(get(), nullptr);
  put("/a/b/c", "1");
  EXPECT_EQ(db("DELETE", "main", home_ + "/a/b/c", user_.idToken).body, "null");
  EXPECT_EQ(get("/a"), nullptr) << "parents left empty vanish";
}

TEST_F(DatabaseRest, IntegerKeyedObjectsReadAsArrays) {
  put("/list", R"([10,20,30])");
  EXPECT_EQ(get("/list"), Json::parse("[10,20,30]"));
  // With 2 of 3 indexes filled the list still reads as an array, the gap shown as null. With only
  // 0 and 7 filled, 2 of 8, it stays an object.
  put("/list/1", "null");
  EXPECT_EQ(get("/list"), Json::parse("[10,null,30]"));
  put("/sparse", R"({"0":"a","7":"h"})");
  EXPECT_EQ(get("/sparse"), Json::parse(R"({"0":"a","7":"h"})"));
}

TEST_F(DatabaseRest, ServerValuesResolveAnywhere) {
  // The second timestamp sits inside an array element, so the resolving has to go through arrays
  // as well as objects.
  const auto r = put("", R"({"t":{".sv":"timestamp"},"l":[{"t":{".sv":"timestamp"}}],"n":5})");
  EXPECT_EQ(r.json()["t"], kStartMs);
  EXPECT_EQ(get("/l/0/t"), kStartMs);
  advance(250);
  // The three increments cover the cases of the current value: 5 + 3 gives 8, a missing value
  // gives the amount 2.5 itself, and a string counts as no number, so 4 replaces it.
  put("/n", R"({".sv":{"increment":3}})");
  EXPECT_EQ(get("/n"), 8);
  put("/m", R"({".sv":{"increment":2.5}})");
  EXPECT_EQ(get("/m"), 2.5);
  put("/s", R"("text")");
  put("/s", R"({".sv":{"increment":4}})");
  EXPECT_EQ(get("/s"), 4);
  // Both are refused with 400: an unknown server value, and a ".sv" that shares its object with
  // another key.
  EXPECT_EQ(put("/t", R"({".sv":"later"})").status, 400);
  EXPECT_EQ(put("/t", R"({".sv":"timestamp","x":1})").status, 400);
  EXPECT_EQ(get("/t"), kStartMs) << "a refused write changes nothing";
}

TEST_F(DatabaseRest, PatchMergesAndTakesMultiPathKeys) {
  put("", R"({"a":{"x":1,"y":2},"b":3})");
  // "a/x" changes one leaf and leaves "a/y" alone, while the null deletes "b". The echo keeps the
  // keys as they were sent, slash and null included.
  const auto r = db("PATCH", "main", home_, user_.idToken, R"({"a/x":10,"c":4,"b":null})");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.json(), Json::parse(R"({"a/x":10,"c":4,"b":null})"));
  EXPECT_EQ(get(), Json::parse(R"({"a":{"x":10,"y":2},"c":4})"));
  // "a" contains "a/x", so the result would depend on which was applied first.
  EXPECT_EQ(db("PATCH", "main", home_, user_.idToken, R"({"a":1,"a/x":2})").status, 400);
  EXPECT_EQ(db("PATCH", "main", home_, user_.idToken, R"([1])").status, 400);
  EXPECT_EQ(db("PATCH", "main", home_, user_.idToken, R"({"a//":1})").status, 200)
      << "empty segments are ignored as in locations";
  EXPECT_EQ(get("/a"), 1);
}

TEST_F(DatabaseRest, PostAddsChildrenWithOrderedPushIds) {
  // The clock isn't advanced between the two POSTs, so their names must come out in order even
  // within one millisecond.
  const auto first = db("POST", "main", home_ + "/log", user_.idToken, R"("one")").json();
  const auto second = db("POST", "main", home_ + "/log", user_.idToken, R"("two")").json();
  const std::string a = first.value("name", ""), b = second.value("name", "");
  EXPECT_EQ(a.size(), 20u);
  EXPECT_LT(a, b);
  EXPECT_EQ(get("/log"), (Json{{a, "one"}, {b, "two"}}));
}

TEST_F(DatabaseRest, ShallowListsKeysOnly) {
  put("", R"({"a":{"b":1},"c":2})");
  EXPECT_EQ(get("", "shallow=true"), Json::parse(R"({"a":true,"c":true})"));
  // A leaf has no keys to list, so the shallow read returns its value.
  EXPECT_EQ(get("/c", "shallow=true"), 2);
}

TEST_F(DatabaseRest, PrintSilentAnswersNoContent) {
  const auto r = put("/q", "7", "print=silent");
  EXPECT_EQ(r.status, 204);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(get("/q"), 7);
}

TEST_F(DatabaseRest, MalformedRequestsAreRefusedAndChangeNothing) {
  put("/v", "1");
  std::string deepPath;
  // 31 segments below "Users" and the uid make 33 levels, one more than allowed.
  for (int i = 0; i < 31; ++i) deepPath += "/d";
  std::string deepValue = "1";
  // 31 nested objects are within the parser's limit of 34, but below Users/<uid>/v, already three
  // levels deep, they exceed the 32 allowed in the tree.
  for (int i = 0; i < 31; ++i) deepValue = R"({"d":)" + deepValue + "}";
  struct Case {
    const char* what;
    std::string method, instance, path, body;
    long status;
  };
  // The long path has 767 bytes before the uid is counted, so the uid takes it over 768. The large
  // write, at 300000 characters, is over the 262144 bytes a write may have but well under a
  // megabyte.
  const Case cases[] = {
      {"dot in key", "PUT", "main", home_ + "/a.b", "1", 400},
      {"dollar in key", "PUT", "main", home_ + "/a$b", "1", 400},
      {"hash in key", "PUT", "main", home_ + "/a%23b", "1", 400},
      {"bracket in key", "PUT", "main", home_ + "/a%5Bb", "1", 400},
      {"encoded slash", "PUT", "main", home_ + "/a%2Fb", "1", 400},
      {"control character", "PUT", "main", home_ + "/a%01", "1", 400},
      {"bad key in value", "PUT", "main", home_ + "/v", R"({"x]":1})", 400},
      {"path deeper than 32", "PUT", "main", home_ + deepPath, "1", 400},
      {"value deeper than 32", "PUT", "main", home_ + "/v", deepValue, 400},
      {"path over 768 bytes", "PUT", "main", home_ + "/" + std::string(760, 'p'), "1", 400},
      {"not JSON", "PUT", "main", home_ + "/v", "{nope", 400},
      {"unknown instance", "GET", "other", home_, "", 404},
      {"write over 256 KB", "PUT", "main", home_ + "/v", "\"" + std::string(300000, 'x') + "\"", 413},
  };
  for (const auto& c : cases) {
    const auto r = db(c.method, c.instance, c.path, user_.idToken, c.body);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    EXPECT_TRUE(r.json().contains("error")) << c.what;
  }
  // "v" still holds its first value although several cases aimed at it, and none of the other
  // cases left a key behind.
  EXPECT_EQ(get(), Json::parse(R"({"v":1})"));
  const auto noSuffix = httpRequest("GET", url("/db/main/" + home_ + "?auth=" + user_.idToken));
  EXPECT_EQ(noSuffix.status, 400);
}

TEST_F(DatabaseRest, BodiesOverOneMegabyteAreRefused) {
  // 1100 KiB is over a megabyte, and therefore also far over what a single write may have.
  const auto r = put("/v", "\"" + std::string(1100 * 1024, 'x') + "\"");
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(get("/v"), nullptr);
}

TEST_F(DatabaseRest, RequestsPerTokenAreRateLimited) {
  // The settings are changed while the server is stopped. The user is signed up again afterwards,
  // and home_ has to follow the new uid.
  stopServer();
  settings_.requestsPerSecond = 0.1;
  settings_.requestBurst = 3;
  startServer();
  user_ = signUp();
  home_ = "Users/" + user_.uid;
  // These use up the burst of 3. At 0.1 requests per second the next one is due only after ten
  // seconds, so the fourth is refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(db("GET", "main", home_, user_.idToken).status, 200);
  const auto refused = db("GET", "main", home_, user_.idToken);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.json(), Json({{"error", "Too many requests"}}));
  EXPECT_EQ(signUp().uid.empty(), false) << "other callers are counted apart";
}

}  // namespace
}  // namespace qv::server::testing
