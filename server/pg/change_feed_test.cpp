#include "server/pg/change_feed.h"

#include "server/pg/pg_database.h"
#include "server/pg/pg_schema.h"
#include "server/testing/pg_cluster.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <gtest/gtest.h>

namespace qv::server {
namespace {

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
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(db.beginWrite().ok());
    const Result<bool> appended = feed.append(db, records, 7);
    ASSERT_TRUE(appended) << appended.error();
    EXPECT_EQ(*appended, attempt == 0) << "attempt " << attempt;
    ASSERT_TRUE(db.exec("COMMIT").ok());
  }
  EXPECT_EQ(countRows(db), 2);
  ASSERT_TRUE(db.beginWrite().ok());
  const Result<bool> next = feed.append(db, records, 8);
  ASSERT_TRUE(next && *next) << "another batch is logged";
  ASSERT_TRUE(db.exec("COMMIT").ok());
  EXPECT_EQ(countRows(db), 4);
  std::int64_t head = 0;
  ASSERT_TRUE(db.prepare("SELECT seq FROM quorvel_change_head")
                  .forEachRow([&](const Statement& row) { head = row.integer(0); })
                  .ok());
  EXPECT_EQ(head, 4) << "the log's numbers have no gap";
}

}  // namespace
}  // namespace qv::server
