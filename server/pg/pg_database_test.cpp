/*
 * Checks the parameter rewriting on its own, then runs statements against a real PostgreSQL
 * database. The fixture opens a database and creates table t for each test, and the tests bind,
 * run and read back through the same cached statements a caller would use.
 */
#include "server/pg/pg_database.h"

#include "server/testing/pg_cluster.h"

#include <gtest/gtest.h>

namespace qv::server {
namespace {

TEST(PgParameters, QuestionMarksOutsideQuotesBecomeDollars) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // The cases cover both kinds of quotes, a doubled quote inside a text, and a number of two
  // digits.
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = ?1 AND c < ?2", "SELECT a FROM t WHERE b = $1 AND c < $2"},
      {"SELECT '?1', \"col?\" FROM t WHERE x = ?3", "SELECT '?1', \"col?\" FROM t WHERE x = $3"},
      {"SELECT 'it''s ?' || ?1", "SELECT 'it''s ?' || $1"},
      {"VALUES (?10, ?2)", "VALUES ($10, $2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(toPgParameters(c.sql), c.expected) << c.sql;
}

class PgStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = PgDatabase::open(testing::PgCluster::shared().freshDatabase());
    ASSERT_TRUE(opened) << opened.error();
    db_ = std::move(*opened);
    // There is no IF NOT EXISTS, so set-up fails if the database already holds a table t.
    ASSERT_TRUE(db_->exec("CREATE TABLE t (k TEXT PRIMARY KEY, n BIGINT, b BYTEA)").ok());
  }
  std::unique_ptr<PgDatabase> db_;
};

// Blobs keep every byte (NUL and high bytes too), integers their full range, and a reused
// statement starts with no leftover parameters or rows.
TEST_F(PgStatements, ValuesComeBackAsTheyWentIn) {
  // The length 8 is given because the literal starts with a NUL, which would otherwise end it at
  // once. Quotes and `\x` are there because they mean something in SQL text and in escaped bytes.
  const std::string bytes = std::string("\0\x01\xff\x7f''\\x", 8) + std::string(300, '\x80');
  const std::string sql = "INSERT INTO t (k, n, b) VALUES (?1, ?2, ?3)";
  ASSERT_TRUE(db_->prepare(sql).bind(1, "big").bind(2, INT64_MAX).bindBlob(3, bytes).run().ok());
  // The same SQL gives the same statement, so the null must take the place of the blob bound just
  // before.
  ASSERT_TRUE(db_->prepare(sql).bind(1, "none").bind(2, INT64_MIN).bindNull(3).run().ok());
  int rows = 0;
  const Status read =
      db_->prepare("SELECT k, n, b FROM t ORDER BY k").forEachRow([&](const Statement& row) {
        ++rows;
        if (row.text(0) == "big") {
          EXPECT_EQ(row.integer(1), INT64_MAX);
          EXPECT_EQ(row.blob(2), bytes);
        } else {
          EXPECT_EQ(row.integer(1), INT64_MIN);
          EXPECT_TRUE(row.isNull(2));
        }
      });
  EXPECT_TRUE(read.ok()) << read.error();
  // The checks inside the callback would pass unnoticed if no row came, so the rows are counted
  // too.
  EXPECT_EQ(rows, 2);
}

TEST_F(PgStatements, AFailingStatementSaysWhyAndTheConnectionGoesOn) {
  const std::string sql = "INSERT INTO t (k, n) VALUES (?1, ?2)";
  ASSERT_TRUE(db_->beginWrite().ok());
  ASSERT_TRUE(db_->prepare(sql).bind(1, "x").bind(2, std::int64_t{1}).run().ok());
  const Status twice = db_->prepare(sql).bind(1, "x").bind(2, std::int64_t{2}).run();
  ASSERT_FALSE(twice.ok());
  EXPECT_NE(twice.error().find("duplicate key"), std::string::npos) << twice.error();
  // PostgreSQL refuses further work in a transaction after an error, so it is rolled back, which
  // also takes away the first "x".
  ASSERT_TRUE(db_->exec("ROLLBACK").ok());
  ASSERT_TRUE(db_->beginWrite().ok());
  // The statement outlives the rollback on the server, so it runs here without being prepared
  // again.
  EXPECT_TRUE(db_->prepare(sql).bind(1, "y").bind(2, std::int64_t{3}).run().ok());
  EXPECT_TRUE(db_->exec("COMMIT").ok());
}

}  // namespace
}  // namespace qv::server
