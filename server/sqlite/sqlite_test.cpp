/*
 * Exercises a SQLite connection, and the durable writer on top of it, against a real database file
 * that each test gets for itself. The first tests check that failures come back as readable
 * errors. The last two queue writes before starting the writer, so the writes share one batch, and
 * run the completions on the test's own thread with io.run(). Both stop the writer first, which
 * joins its thread, so the connection is not used from two threads at once.
 */
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"

#include "server/core/random.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace qv::server {
namespace {

class SqliteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-sqlite-" + std::to_string(randomNumber().value() % 1000000000));
    std::filesystem::create_directories(dir_);
    auto opened = Sqlite::open(dir_ / "test.sqlite");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null db_.
    ASSERT_TRUE(opened) << opened.error();
    db_ = std::move(*opened);
    ASSERT_TRUE(db_->exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER NOT NULL)").ok());
  }
  void TearDown() override {
    // The connection goes first, as it holds files in the folder open.
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  Status insert(const std::string& k, std::int64_t v) {
    return db_->prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").bind(1, k).bind(2, v).run();
  }

  // Sorted by key, so the result does not depend on the order of the inserts.
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    EXPECT_TRUE(db_->prepare("SELECT k FROM t ORDER BY k")
                    .forEachRow([&](const Statement& row) { out.push_back(row.text(0)); })
                    .ok());
    return out;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Sqlite> db_;
};

// Four uses share one SQL text: a good insert, a duplicate key, a parameter index 7 where only 1
// and 2 exist, and a good insert again. An error left over from the middle two would fail the
// last.
TEST_F(SqliteFile, FailuresAreReportedAndTheStatementServesTheNextUse) {
  ASSERT_TRUE(insert("a", 1).ok());
  const Status duplicate = insert("a", 2);
  ASSERT_FALSE(duplicate);
  EXPECT_NE(duplicate.error().find("UNIQUE"), std::string::npos) << duplicate.error();
  const Status badIndex =
      db_->prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").bind(7, std::int64_t{1}).run();
  ASSERT_FALSE(badIndex);
  EXPECT_NE(badIndex.error().find("bind"), std::string::npos) << badIndex.error();
  EXPECT_TRUE(insert("b", 2).ok()) << "a failure belongs to the use it happened in";
  EXPECT_EQ(keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SqliteFile, TextThatCannotBePreparedFailsEveryUse) {
  // The second round shows that the failure is reported again, not just on the first use.
  for (int use = 0; use < 2; ++use) {
    const Status s = db_->prepare("SELECT nothing FROM nowhere").forEachRow([](const Statement&) {
      ADD_FAILURE() << "no row can come from a statement that was never prepared";
    });
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("prepare"), std::string::npos) << s.error();
  }
}

TEST_F(SqliteFile, OpeningWhatIsNotADatabaseFails) {
  const auto result = Sqlite::open(dir_);  // a folder
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find(dir_.string()), std::string::npos) << result.error();
}

// A batch with one failing write is rolled back whole: nothing of it is acknowledged, the
// writes around it in the batch do not land, and the server is told to stop.
TEST_F(SqliteFile, AFailingWriteRollsItsBatchBackAndIsFatal) {
  boost::asio::io_context io;
  std::promise<std::string> fatal;
  DurableWriter writer(*db_, io.get_executor(),
                       [&](const std::string& why) { fatal.set_value(why); });
  std::atomic<bool> acknowledged{false};
  writer.write([this](SqlDatabase&) { return insert("before", 1); });
  writer.write([this](SqlDatabase&) { return insert("before", 2); });  // same key: fails
  writer.whenDurable([&] { acknowledged = true; });
  writer.start();
  auto why = fatal.get_future();
  // The limit turns a missing report into a failure instead of a hang.
  ASSERT_EQ(why.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(why.get().empty());
  writer.stop();
  // Runs whatever was posted; without it the flag would stay false even if the writer had
  // acknowledged the batch.
  io.run();
  EXPECT_FALSE(acknowledged) << "a write is acknowledged only once durable";
  EXPECT_TRUE(keys().empty());
}

TEST_F(SqliteFile, ACommittedBatchIsAcknowledgedAfterItsRowsAreThere) {
  boost::asio::io_context io;
  DurableWriter writer(*db_, io.get_executor(), [](const std::string& why) {
    ADD_FAILURE() << "fatal: " << why;
  });
  std::vector<std::string> seen;
  writer.write([this](SqlDatabase&) { return insert("x", 1); });
  writer.write([this](SqlDatabase&) { return insert("y", 2); });
  // The keys are read inside the callback, so seen shows what the table held at the moment of
  // acknowledgement.
  writer.whenDurable([&] { seen = keys(); });
  writer.start();
  // Stopping at once loses nothing: the writer's loop ends only when no write is pending.
  writer.stop();
  io.run();
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace qv::server
