/*
 * Fills a SQLite score database with made-up players whose logins and points go through
 * ScoreBoard, which writes by way of DurableWriter. The schema is made first, then the writer
 * starts, then the rows are added, and the function waits on its own io_context until the writer
 * reports them durable. The failure handler sets a flag and stops that context, which ends the
 * wait and turns the result into 0.
 */
#include "bench/score_seed.h"

#include "server/scores/score_board.h"
#include "server/store/durable_writer.h"
#include "server/sqlite/sqlite.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <iostream>
#include <random>

namespace qv::bench {
namespace {

// The file quorvel-server keeps its database in, inside its data folder.
constexpr const char* kDatabaseFile = "quorvel.sqlite";

}  // namespace

const std::vector<std::string>& benchCountries() {
  // The order is tied to the weights in seedScoreBoard, which add up to 100: US is drawn for about
  // 30 players in 100, VE for about 2.
  static const std::vector<std::string> countries = {"US", "BR", "RU", "ES", "MX", "AR",
                                                     "DE", "FR", "CU", "CO", "IT", "VE"};
  return countries;
}

std::int64_t seedScoreBoard(const std::filesystem::path& dataDir, const ScoreSeed& seed) {
  auto opened = server::Sqlite::open(dataDir / kDatabaseFile);
  if (!opened) {
    std::cerr << "bench: cannot open the seed database: " << opened.error() << "\n";
    return 0;
  }
  server::Sqlite& db = **opened;
  if (server::Status made = server::ScoreBoard::createSchema(db); !made) {
    std::cerr << "bench: cannot make the score tables: " << made.error() << "\n";
    return 0;
  }
  boost::asio::io_context completions;
  // Without this guard run_one() could find no work, stop the context and end the wait below
  // before the rows are durable.
  auto keepWaiting = boost::asio::make_work_guard(completions);
  std::atomic<bool> failed = false;
  server::DurableWriter writer(db, completions.get_executor(), [&](const std::string& why) {
    std::cerr << "bench: seeding failed: " << why << "\n";
    failed = true;
    completions.stop();
  });
  server::ScoreBoard board(writer);
  writer.start();

  std::mt19937_64 random(13);
  // Few countries hold most players, as on a real board.
  std::discrete_distribution<std::size_t> country({30, 16, 12, 9, 8, 6, 5, 4, 3, 3, 2, 2});
  std::uniform_int_distribution<int> entries(1, seed.maxEntriesPerPlayer);
  std::uniform_int_distribution<std::int64_t> points(10, 1500);
  // Both ends are included, so spanMs must be at least 1.
  std::uniform_int_distribution<std::int64_t> when(seed.nowMs - seed.spanMs, seed.nowMs - 1);
  std::int64_t added = 0;
  for (int p = 0; p < seed.players; ++p) {
    const std::string id = "seed-" + std::to_string(p);
    const server::ScoreUser* u = board.login({0, seed.appId, id, id, "Player " + std::to_string(p),
                                              benchCountries()[country(random)], "", id});
    for (int e = entries(random); e > 0; --e) {
      board.addPoints(u->userId, points(random), when(random));
      ++added;
    }
  }
  bool durable = false;
  writer.whenDurable([&] { durable = true; });
  while (!durable && !completions.stopped()) completions.run_one();
  writer.stop();
  return failed ? 0 : added;
}

}  // namespace qv::bench
