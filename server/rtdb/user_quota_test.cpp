/*
 * Checks the size limit of a user's record through database requests. Each test starts with a
 * freshly signed-up user who holds a small record, then sends writes that should fit (200) or
 * overfill it (413). What is measured is the record after the whole call, not the size of the
 * request.
 */
#include "server/rtdb/user_quota.h"
#include "server/testing/server_fixture.h"

namespace qv::server::testing {
namespace {

class UserQuota : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    user_ = signUp();
    home_ = "Users/" + user_.uid;
    ASSERT_EQ(db("PUT", "main", home_, user_.idToken, R"({"nickname":"Ann","level":3})").status,
              200);
  }
  // A JSON text of `bytes` characters.
  static std::string text(std::size_t bytes) { return "\"" + std::string(bytes - 2, 'x') + "\""; }
  Json record() { return db("GET", "main", home_, user_.idToken).json(); }

  TestUser user_;
  std::string home_;
};

TEST_F(UserQuota, AWriteThatWouldOverfillTheRecordIsRefused) {
  const Json before = record();
  const auto big = db("PUT", "main", home_ + "/blob", user_.idToken, text(100 * 1024));
  EXPECT_EQ(big.status, 413) << big.body;
  const auto whole = db("PUT", "main", home_, user_.idToken,
                        Json{{"nickname", "Ann"}, {"blob", std::string(70 * 1024, 'x')}}.dump());
  EXPECT_EQ(whole.status, 413) << whole.body;
  // Each field of 40 KiB would fit alone; together they make 80 KiB, over the 64 KiB quota.
  const auto split = db("PATCH", "main", home_, user_.idToken,
                        Json{{"a", std::string(40 * 1024, 'x')}, {"b", std::string(40 * 1024, 'x')}}
                            .dump());
  EXPECT_EQ(split.status, 413) << "the writes of one call count together";
  // None of the three refused calls may leave a part behind, not even the one field of the PATCH
  // that would have fitted.
  EXPECT_EQ(record(), before);
}

TEST_F(UserQuota, WhatCountsIsWhatTheRecordHoldsAfterTheWrite) {
  ASSERT_EQ(db("PUT", "main", home_ + "/a", user_.idToken, text(40 * 1024)).status, 200);
  EXPECT_EQ(db("PUT", "main", home_ + "/b", user_.idToken, text(40 * 1024)).status, 413)
      << "the record already holds 40 KiB";
  EXPECT_EQ(db("PUT", "main", home_ + "/a", user_.idToken, text(50 * 1024)).status, 200)
      << "replacing a value counts the new one only";
  // The null removes the 50 KiB of "a" in the same call, so 60 KiB and the short fields remain.
  EXPECT_EQ(db("PATCH", "main", home_, user_.idToken,
               Json{{"a", nullptr}, {"b", std::string(60 * 1024, 'x')}}.dump())
                .status,
            200)
      << "a PATCH that frees room as it fills it";
  EXPECT_EQ(record()["b"].get<std::string>().size(), 60u * 1024);
  EXPECT_FALSE(record().contains("a"));
  EXPECT_EQ(db("DELETE", "main", home_ + "/b", user_.idToken).status, 200);
}

TEST_F(UserQuota, TheRecordMayGrowToTheQuotaAndNoFurther) {
  // The starting record is 28 bytes of text, so `room` is 65536 - 28 - 10 = 65498.
  const std::size_t used = toText(Json::parse(R"({"nickname":"Ann","level":3})")).size();
  // Adding ,"fill":"..." to the record's text costs 10 bytes besides the text's own characters.
  const std::size_t room = kMaxUserRecordBytes - used - 10;
  EXPECT_EQ(db("PUT", "main", home_ + "/fill", user_.idToken, text(room + 3)).status, 413);
  // The two quotes belong to the 10 bytes already counted, so text(room + 2) fills the quota
  // exactly and one more character is refused.
  EXPECT_EQ(db("PUT", "main", home_ + "/fill", user_.idToken, text(room + 2)).status, 200);
  EXPECT_EQ(toText(Json::parse(db("GET", "main", home_, user_.idToken).body)).size(),
            kMaxUserRecordBytes);
}

}  // namespace
}  // namespace qv::server::testing
