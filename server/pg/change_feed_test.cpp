#include "server/pg/change_feed.h"

#include "server/pg/pg_database.h"
#include "server/pg/pg_schema.h"
#include "server/testing/pg_cluster.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace qv::server {
namespace {

using LogRow = std::tuple<std::int64_t, std::string, std::string, std::string>;

// The feed's writer side on a fresh database: batches appended in transactions of their own.
class ChangeFeedAppend : public ::testing::Test {
 protected:
  void SetUp() override {
    conninfo_ = testing::PgCluster::shared().freshDatabase();
    auto opened = PgDatabase::open(conninfo_);
    ASSERT_TRUE(opened) << opened.error();
    db_ = std::move(*opened);
    ASSERT_TRUE(migratePgSchema(*db_));
    feed_ = std::make_unique<ChangeFeed>(io_.get_executor(), conninfo_, "instance-a", 0,
                                         [](const std::string& why) { FAIL() << why; });
  }

  Status appendBatch(const std::vector<ChangeRecord>& records) {
    if (Status s = db_->beginWrite(); !s) return s;
    Status s = feed_->append(*db_, records);
    (void)db_->exec(s ? "COMMIT" : "ROLLBACK");
    return s;
  }

  std::vector<LogRow> log() {
    std::vector<LogRow> rows;
    EXPECT_TRUE(db_->prepare("SELECT seq, origin, kind, body FROM quorvel_change ORDER BY seq")
                    .forEachRow([&](const Statement& r) {
                      rows.emplace_back(r.integer(0), r.text(1), r.text(2), r.text(3));
                    }));
    return rows;
  }

  std::int64_t head() {
    std::int64_t seq = -1;
    EXPECT_TRUE(db_->prepare("SELECT seq FROM quorvel_change_head").forEachRow([&](const Statement& r) {
      seq = r.integer(0);
    }));
    return seq;
  }

  boost::asio::io_context io_;
  std::string conninfo_;
  std::unique_ptr<PgDatabase> db_;
  std::unique_ptr<ChangeFeed> feed_;
};

// Bodies that survive one JSON text inside another only when every level is escaped right.
TEST_F(ChangeFeedAppend, BatchesKeepTheirOrderAndEveryBodyExactly) {
  const std::vector<ChangeRecord> first = {
      {"rtdb", Json{{"path", "/games/a"}, {"value", "say \"hi\" \\ back"}}},
      {"room", Json{{"name", "сад ☃ \u00e9"}, {"escaped", "\\u0041"}}},
      {"rtdb", Json{{"list", {1, 2.5, nullptr, true}}, {"empty", Json::object()}}},
  };
  const std::vector<ChangeRecord> second = {{"score", Json{{"points", 12}}}};
  ASSERT_TRUE(appendBatch(first));
  ASSERT_TRUE(appendBatch(second));

  std::vector<LogRow> expected;
  std::int64_t seq = 0;
  for (const auto* batch : {&first, &second}) {
    for (const auto& r : *batch) expected.emplace_back(++seq, "instance-a", r.kind, toText(r.body));
  }
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(head(), 4);
}

TEST_F(ChangeFeedAppend, AnEmptyBatchLeavesTheLogAlone) {
  ASSERT_TRUE(appendBatch({}));
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(head(), 0);
}

TEST_F(ChangeFeedAppend, ARolledBackBatchLeavesNoRecordAndNoGap) {
  ASSERT_TRUE(db_->beginWrite());
  ASSERT_TRUE(feed_->append(*db_, {{"rtdb", Json{{"v", 1}}}}));
  ASSERT_TRUE(db_->exec("ROLLBACK"));
  ASSERT_TRUE(appendBatch({{"rtdb", Json{{"v", 2}}}}));
  const auto rows = log();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<0>(rows[0]), 1);
  EXPECT_EQ(std::get<3>(rows[0]), toText(Json{{"v", 2}}));
}

}  // namespace
}  // namespace qv::server
