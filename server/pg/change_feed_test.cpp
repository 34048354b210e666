/*
 * Checks how batches are appended to the change log, against a real PostgreSQL database that is
 * created fresh and migrated for each test. The feeds are never started and their io_context never
 * runs, so the connection string "unused" is not used; append() works on the database handle it is
 * given. The tests open and end the transactions themselves, then read the tables to see which
 * records and numbers remain.
 */
#include "server/pg/change_feed.h"

#include "server/pg/pg_database.h"
#include "server/pg/pg_schema.h"
#include "server/testing/pg_cluster.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace qv::server {
namespace {

// Starting at -1 keeps a failed query from passing for an empty table.
std::int64_t countRows(PgDatabase& db) {
  std::int64_t n = -1;
  EXPECT_TRUE(db.prepare("SELECT COUNT(*) FROM quorvel_change")
                  .forEachRow([&](const Statement& row) { n = row.integer(0); })
                  .ok());
  return n;
}

// A batch whose commit went through although its connection broke before the answer came is
// tried again by the writer: the feed knows it and it is not logged (nor applied) twice.
TEST(ChangeFeedLog, ABatchTriedAgainAfterItCommittedIsNotLoggedTwice) {
  auto opened = PgDatabase::open(testing::PgCluster::shared().freshDatabase());
  ASSERT_TRUE(opened) << opened.error();
  PgDatabase& db = **opened;
  ASSERT_TRUE(migratePgSchema(db).ok());
  boost::asio::io_context io;
  ChangeFeed feed(boost::asio::make_strand(io), "unused", "origin-a", 0,
                  [](const std::string& why) { ADD_FAILURE() << why; });
  const std::vector<ChangeRecord> records = {{"room", Json{{"id", "R"}}},
                                             {"account", Json{{"uid", "u"}}}};
  // Both rounds use batch number 7: the first writes and yields true, the second finds the batch
  // in the log and yields false without an error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(db.beginWrite().ok());
    const Result<bool> appended = feed.append(db, records, 7);
    ASSERT_TRUE(appended) << appended.error();
    EXPECT_EQ(*appended, attempt == 0) << "attempt " << attempt;
    ASSERT_TRUE(db.exec("COMMIT").ok());
  }
  EXPECT_EQ(countRows(db), 2);
  ASSERT_TRUE(db.beginWrite().ok());
  // The same records under number 8 are logged again, because the batch number and not the content
  // marks a repeat.
  const Result<bool> next = feed.append(db, records, 8);
  ASSERT_TRUE(next && *next) << "another batch is logged";
  ASSERT_TRUE(db.exec("COMMIT").ok());
  EXPECT_EQ(countRows(db), 4);
  std::int64_t head = 0;
  ASSERT_TRUE(db.prepare("SELECT seq FROM quorvel_change_head")
                  .forEachRow([&](const Statement& row) { head = row.integer(0); })
                  .ok());
  // Two batches of two records give 4; had the repeated attempt moved the head, it would stand at
  // 6.
  EXPECT_EQ(head, 4) << "the log's numbers have no gap";
}

using LogRow = std::tuple<std::int64_t, std::string, std::string, std::string>;

// The feed's writer side on a fresh database: batches appended in transactions of their own.
class ChangeFeedAppend : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = PgDatabase::open(testing::PgCluster::shared().freshDatabase());
    ASSERT_TRUE(opened) << opened.error();
    db_ = std::move(*opened);
    ASSERT_TRUE(migratePgSchema(*db_).ok());
  }

  // Takes a new batch number on each call, so equal records are never mistaken for a repeat. The
  // transaction is ended on failure too, which leaves the connection usable for the next one. The
  // result tells whether append() succeeded and the commit went through.
  bool appendBatch(const std::vector<ChangeRecord>& records) {
    if (!db_->beginWrite().ok()) return false;
    const Result<bool> appended = feed_.append(*db_, records, ++batch_);
    EXPECT_TRUE(appended) << appended.error();
    return db_->exec(appended ? "COMMIT" : "ROLLBACK").ok() && appended;
  }

  std::vector<LogRow> log() {
    std::vector<LogRow> rows;
    EXPECT_TRUE(db_->prepare("SELECT seq, origin, kind, body FROM quorvel_change ORDER BY seq")
                    .forEachRow([&](const Statement& r) {
                      rows.emplace_back(r.integer(0), r.text(1), r.text(2), r.text(3));
                    })
                    .ok());
    return rows;
  }

  // Declared before feed_, whose initializer makes its strand from it and which must be destroyed
  // first.
  boost::asio::io_context io_;
  std::unique_ptr<PgDatabase> db_;
  ChangeFeed feed_{boost::asio::make_strand(io_), "unused", "origin-a", 0,
                   [](const std::string& why) { ADD_FAILURE() << why; }};
  std::uint64_t batch_ = 0;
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
    // The number runs on across batches: the first takes 1 to 3 and the second 4.
    for (const auto& r : *batch) expected.emplace_back(++seq, "origin-a", r.kind, toText(r.body));
  }
  EXPECT_EQ(log(), expected);
  EXPECT_EQ(countRows(*db_), 4);
}

TEST_F(ChangeFeedAppend, ARolledBackBatchLeavesNoRecordAndNoGap) {
  ASSERT_TRUE(db_->beginWrite().ok());
  // Takes number 1 inside the transaction; the rollback undoes the head's step along with the row.
  ASSERT_TRUE(feed_.append(*db_, {{"rtdb", Json{{"v", 1}}}}, ++batch_));
  ASSERT_TRUE(db_->exec("ROLLBACK").ok());
  ASSERT_TRUE(appendBatch({{"rtdb", Json{{"v", 2}}}}));
  const auto rows = log();
  ASSERT_EQ(rows.size(), 1u);
  // The second batch gets number 1 again. A number lost to the rollback would make readers stop at
  // the gap.
  EXPECT_EQ(std::get<0>(rows[0]), 1);
  EXPECT_EQ(std::get<3>(rows[0]), toText(Json{{"v", 2}}));
}

}  // namespace
}  // namespace qv::server
