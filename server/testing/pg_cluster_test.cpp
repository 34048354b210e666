/*
 * Checks PgCluster from the outside, through libpq connections opened with the strings it hands
 * out. The tests share the one cluster of the process and stay apart by asking for a fresh
 * database each time they write. The last test stops that shared cluster and starts it again, so
 * it has to reach start() for later tests to find a server.
 */
#include "server/testing/pg_cluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>

namespace qv::server::testing {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// A failed attempt also gives an object, which holds the error text and must be freed by PQfinish;
// callers therefore check PQstatus before they query.
Connection connect(const std::string& conninfo) {
  return Connection(PQconnectdb(conninfo.c_str()), &PQfinish);
}

// The first cell of the query's answer ("NULL" for a null), or "error: ..." when it fails.
std::string firstCell(PGconn* conn, const std::string& sql) {
  // PQexec may return null, for instance when memory runs out. PQresultStatus reports that as a
  // fatal error, so it takes the "error: " path, and PQclear accepts null.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn, sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  // A command without rows, such as CREATE TABLE, gives the same "" as an empty cell.
  if (status == PGRES_COMMAND_OK) return "";
  if (status != PGRES_TUPLES_OK) return std::string("error: ") + PQerrorMessage(conn);
  if (PQntuples(result.get()) == 0) return "no rows";
  return PQgetisnull(result.get(), 0, 0) ? "NULL" : PQgetvalue(result.get(), 0, 0);
}

TEST(PgCluster, ConnectionStringReachesItsDatabaseThroughTheSocketInTheClusterFolder) {
  PgCluster& cluster = PgCluster::shared();
  const Connection conn = connect(cluster.connectionString("quorvel"));
  ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
  EXPECT_EQ(firstCell(conn.get(), "SELECT current_database()"), "quorvel");
  // PostgreSQL gives null here for a session on a Unix socket; over TCP it would be an address.
  EXPECT_EQ(firstCell(conn.get(), "SELECT inet_server_addr()"), "NULL");
  EXPECT_EQ(firstCell(conn.get(), "SHOW listen_addresses"), "");
  const std::string host = PQhost(conn.get());
  // For a socket connection PQhost is the socket's folder. The added "/" keeps a sibling folder
  // whose name merely begins alike from matching.
  EXPECT_EQ(host.rfind(cluster.folder().string() + "/", 0), 0u) << host;
}

TEST(PgCluster, FreshDatabasesAreSeparate) {
  PgCluster& cluster = PgCluster::shared();
  const std::string first = cluster.freshDatabase();
  const std::string second = cluster.freshDatabase();
  ASSERT_NE(first, second);
  const Connection a = connect(first);
  const Connection b = connect(second);
  ASSERT_EQ(PQstatus(a.get()), CONNECTION_OK) << PQerrorMessage(a.get());
  ASSERT_EQ(PQstatus(b.get()), CONNECTION_OK) << PQerrorMessage(b.get());
  EXPECT_NE(firstCell(a.get(), "SELECT current_database()"),
            firstCell(b.get(), "SELECT current_database()"));

  ASSERT_EQ(firstCell(a.get(), "CREATE TABLE marks (n integer)"), "");
  ASSERT_EQ(firstCell(a.get(), "INSERT INTO marks VALUES (7)"), "");
  EXPECT_EQ(firstCell(a.get(), "SELECT n FROM marks"), "7");
  // to_regclass answers null for an unknown table where a plain SELECT would fail, so "NULL" is
  // told apart from a broken query.
  EXPECT_EQ(firstCell(b.get(), "SELECT to_regclass('marks')"), "NULL");
  EXPECT_EQ(firstCell(b.get(), "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}

TEST(PgCluster, ComesBackAfterStopAndStartWithItsData) {
  PgCluster& cluster = PgCluster::shared();
  const std::string database = cluster.freshDatabase();
  {
    const Connection conn = connect(database);
    ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
    ASSERT_EQ(firstCell(conn.get(), "CREATE TABLE kept (word text)"), "");
    ASSERT_EQ(firstCell(conn.get(), "INSERT INTO kept VALUES ('still here')"), "");
  }
  // Kept open across the stop to show that its session is ended; the connection above was closed
  // with its block.
  const Connection open = connect(database);
  ASSERT_EQ(PQstatus(open.get()), CONNECTION_OK) << PQerrorMessage(open.get());

  cluster.stop();
  EXPECT_EQ(firstCell(open.get(), "SELECT 1").rfind("error: ", 0), 0u);
  const Connection whileStopped = connect(database);
  EXPECT_NE(PQstatus(whileStopped.get()), CONNECTION_OK);

  cluster.start();
  // A new connection is needed, since libpq does not reconnect the old one by itself.
  const Connection again = connect(database);
  ASSERT_EQ(PQstatus(again.get()), CONNECTION_OK) << PQerrorMessage(again.get());
  EXPECT_EQ(firstCell(again.get(), "SELECT word FROM kept"), "still here");
}

}  // namespace
}  // namespace qv::server::testing
