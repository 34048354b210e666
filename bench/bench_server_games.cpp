// quorvel-server under the load of online games in play: G four-player games, each player
// writing its presence into its game node every second and the turn holder writing a new
// document every 3 s, while all four players of each game listen to the node on an event stream
// from an address of their own. Measures the time from sending a write to each listener
// receiving its event (p50, p99; presence and moves also apart), and the server's CPU and memory.
// The writes keep a fixed pace: one that finds every connection busy, or a move whose game still
// waits for its previous reply, is counted as not sent, not queued.
#include "bench/child_server.h"
#include "bench/event_stream.h"
#include "bench/http_callers.h"
#include "bench/latencies.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qv::bench {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The seat arithmetic below builds on this: seat 0 creates and starts the game, the other kSeats -
// 1 are guests.
constexpr int kSeats = 4;
// The period is per player here and per game for moves: 500 games give 500 * 4 / 1 = 2000 presence
// writes and 500 / 3, about 167, moves a second.
constexpr double kPresenceSeconds = 1.0;
constexpr double kMoveSeconds = 3.0;
constexpr int kWriteConnections = 256;
constexpr int kSetupConnections = 64;
// Writes already go out at full pace during the warm-up; their figures are thrown away when
// measuring starts.
constexpr auto kWarmUp = std::chrono::seconds(4);
constexpr auto kMeasure = std::chrono::seconds(12);

// Reply and stream handlers keep references to these objects, so the vector holding them must not
// grow or shrink once calls have begun.
struct OnlineGame {
  std::string room;
  std::array<Player, kSeats> seats;
  // The seat that writes the next move. It advances only when the server accepts a move, so it
  // follows the playerTurn of the last accepted document.
  int turn = 0;
  bool moveInFlight = false;
  // Zero means no presence has been posted for the seat yet, and timeEvents then records nothing
  // for it.
  std::array<std::int64_t, kSeats> presenceSentNs{};
};

// Shared by the handlers of all streams. The pacing loop switches measuring on and off, and events
// that arrive while it is off leave no trace here.
struct Latencies {
  bool measuring = false;
  std::vector<double> presenceMs;
  std::vector<double> moveMs;
};

// A write counts as sent when the pool takes it, but its ackMs and refused entries come with the
// reply. A refused write is therefore in sent as well.
struct WriteStats {
  std::vector<double> ackMs;  // from sending to the server's reply
  std::int64_t sent = 0;
  std::int64_t notSent = 0;
  std::int64_t refused = 0;  // a reply other than 200, or none
};

// Seat order, used both for the start request's playerList and for the order in every document, so
// the two agree.
Json order(const OnlineGame& game) {
  Json uids = Json::array();
  for (const auto& p : game.seats) uids.push_back(p.uid);
  return uids;
}

// A game-state document of a game's size: four hands, a board line and the boneyard.
Json gameDocument(const OnlineGame& game, int turn, std::int64_t sentNs) {
  Json hands = Json::object();
  for (int s = 0; s < kSeats; ++s) {
    Json tiles = Json::array();
    // Pip values stay in 0 to 6: seat 1 with t = 2 gives (1 + 2) % 7 = 3 and (3 + 2) % 7 = 5.
    for (int t = 0; t < 5; ++t) tiles.push_back({(s + t) % 7, (s * 3 + t) % 7});
    hands[game.seats[static_cast<std::size_t>(s)].uid] = tiles;
  }
  Json board = Json::array();
  for (int t = 0; t < 8; ++t) board.push_back({{"a", t % 7}, {"b", (t + 2) % 7}, {"x", t * 40}});
  // turn is the seat making the move; the document names the seat after it as playerTurn, so seat
  // 3 hands over to (3 + 1) % 4 = 0.
  const auto& mover = game.seats[static_cast<std::size_t>(turn)].uid;
  return {{"order", order(game)},
          {"playerTurn", game.seats[static_cast<std::size_t>((turn + 1) % kSeats)].uid},
          {"timestamp", {{".sv", "timestamp"}}},
          {"data",
           {{"rules", 0},
            {"hands", hands},
            {"board", board},
            {"boneyard", Json::array({{0, 0}, {1, 1}, {2, 2}})},
            {"lastMove", {{"player_uid", mover}, {"tile", {3, 4}}, {"end", 1}}},
            {"sent", sentNs}}}};
}

// The rounds of calls must keep this order: create fills in each game's room, which all later
// requests and the stream paths need, and the guests join and confirm around the host's start
// request.
std::vector<OnlineGame> startGames(boost::asio::io_context& io, CallerPool& pool, int count) {
  const auto players = signUp(io, pool, count * kSeats);
  std::vector<OnlineGame> games(static_cast<std::size_t>(count));
  for (std::size_t g = 0; g < games.size(); ++g) {
    // Players are dealt in blocks of four, so game 2 gets players 8 to 11.
    for (std::size_t s = 0; s < kSeats; ++s) games[g].seats[s] = players[g * kSeats + s];
  }
  sendAll(io, pool, count, [&](int g, CallerPool& p) {
    auto& game = games[static_cast<std::size_t>(g)];
    return p.post("/functions/onlineRoom_create",
                  {{"token", game.seats[0].token}, {"name", "game " + std::to_string(g)},
                   {"private_", 0}, {"matchInitData", {{"maxPlayers", kSeats}, {"rules", 0}}}},
                  [&game](const AsyncCaller::Reply& r) {
                    // Parsing without exceptions: a reply that isn't a JSON object leaves room
                    // empty.
                    const Json j = Json::parse(r.body, nullptr, false);
                    if (j.is_object()) game.room = j.value("roomID", "");
                  });
  });
  // One call per guest (seats 1 to 3) of every game, or one per game.
  auto perGuest = [&](const std::string& call, auto body) {
    sendAll(io, pool, count * (kSeats - 1), [&](int i, CallerPool& p) {
      // Call i maps to one guest of one game: i = 7 is game 7 / 3 = 2 and seat 1 + 7 % 3 = 2. Seat
      // 0 is never picked.
      const auto& game = games[static_cast<std::size_t>(i / (kSeats - 1))];
      const auto& guest = game.seats[static_cast<std::size_t>(1 + i % (kSeats - 1))];
      return p.post("/functions/" + call, body(game, guest), [](const AsyncCaller::Reply&) {});
    });
  };
  auto perGame = [&](const std::string& call, auto body) {
    sendAll(io, pool, count, [&](int g, CallerPool& p) {
      return p.post("/functions/" + call, body(games[static_cast<std::size_t>(g)]),
                    [](const AsyncCaller::Reply&) {});
    });
  };
  perGuest("onlineRoom_viewer", [](const OnlineGame& game, const Player& guest) {
    return Json{{"token", guest.token}, {"roomID", game.room}};
  });
  perGame("onlineRoom_startRequest", [](const OnlineGame& game) {
    return Json{{"token", game.seats[0].token}, {"roomID", game.room}, {"playerList", order(game)}};
  });
  perGuest("onlineRoom_confirmation", [](const OnlineGame& game, const Player& guest) {
    return Json{{"token", guest.token}, {"roomID", game.room}, {"confirmation", 1}};
  });
  // The first document hands the turn to seat 0.
  perGame("onlineRoom_start", [](const OnlineGame& game) {
    // Passing kSeats - 1 as the mover makes playerTurn seat 0, matching the initial
    // OnlineGame::turn. The send time 0 marks the document as one that timeEvents must not time.
    return Json{{"token", game.seats[0].token},
                {"roomID", game.room},
                {"initData", gameDocument(game, kSeats - 1, 0)}};
  });
  return games;
}

// The handler of one player's stream: presence events are timed against the send time kept for
// that seat, documents by the send time they carry.
EventStream::Handler timeEvents(const OnlineGame& game, Latencies& latencies) {
  // Both captures are references, so the game and the latencies must outlive the stream.
  return [&game, &latencies](const std::string& event) {
    if (!latencies.measuring) return;
    const double now = static_cast<double>(nowNs());
    static const std::string presence = "\"path\":\"/players/";
    if (const auto p = event.find(presence); p != std::string::npos) {
      const auto from = p + presence.size();
      // The uid runs from the prefix to the closing quote of the path. An event for a deeper path
      // would give a longer string that matches no seat.
      const std::string uid = event.substr(from, event.find('"', from) - from);
      for (std::size_t s = 0; s < kSeats; ++s) {
        // Only the seat's latest send time is kept, so the figure belongs to the right write as
        // long as its event arrives before the seat's next one, a second later.
        if (game.seats[s].uid != uid || game.presenceSentNs[s] == 0) continue;
        latencies.presenceMs.push_back((now - static_cast<double>(game.presenceSentNs[s])) / 1e6);
      }
      return;
    }
    if (const auto t = event.find("\"sent\":"); t != std::string::npos) {
      // 7 is the length of "sent": with its quotes and colon; stoll then stops at the first
      // character that isn't a digit.
      const std::int64_t sent = std::stoll(event.substr(t + 7));
      if (sent > 0) latencies.moveMs.push_back((now - static_cast<double>(sent)) / 1e6);
    }
  };
}

void writePresence(CallerPool& pool, OnlineGame& game, std::size_t seat, WriteStats& stats) {
  const auto& player = game.seats[seat];
  // Taken before the request is built, so the latency includes building it.
  const std::int64_t sentNs = nowNs();
  const bool posted =
      pool.put("/db/games/" + game.room + "/players/" + player.uid +
                   ".json?print=silent&auth=" + player.token,
               {{".sv", "timestamp"}}, [&stats](const AsyncCaller::Reply& r) {
                 stats.ackMs.push_back(r.ms);
                 if (!r.ok || r.status >= 300) ++stats.refused;
               });
  // A write the pool turned down must not replace the time of an earlier one whose event may still
  // be on its way.
  if (posted) game.presenceSentNs[seat] = sentNs;
  ++(posted ? stats.sent : stats.notSent);
}

void writeMove(CallerPool& pool, OnlineGame& game, WriteStats& stats) {
  // One move at a time per game: turn changes only with the reply, so a second move now would come
  // from the same seat.
  if (game.moveInFlight) {
    ++stats.notSent;
    return;
  }
  const auto& mover = game.seats[static_cast<std::size_t>(game.turn)];
  const bool posted = pool.put(
      "/db/games/" + game.room + "/data.json?print=silent&auth=" + mover.token,
      gameDocument(game, game.turn, nowNs()), [&game, &stats](const AsyncCaller::Reply& r) {
        game.moveInFlight = false;
        stats.ackMs.push_back(r.ms);
        // After a refusal turn stays put, and the same seat tries again at the game's next due
        // time.
        if (!r.ok || r.status >= 300) {
          ++stats.refused;
          return;
        }
        game.turn = (game.turn + 1) % kSeats;
      });
  // Relies on the reply handler running later, from the io context: if it ran inside put, this
  // line would set the flag again after it was cleared. A move that wasn't posted leaves the game
  // free for its next one.
  game.moveInFlight = posted;
  ++(posted ? stats.sent : stats.notSent);
}

void BM_OnlineGames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  raiseDescriptorLimit();
  for (auto _ : state) {
    Json settings = unlimitedSettings();
    // Far above the 320 connections the setup and write pools use together, so this limit doesn't
    // shape the result.
    settings["max_connections_per_address"] = 100'000;
    settings["max_streams_per_user"] = 10;
    settings["io_threads"] = 2;
    ChildServer server(settings);
    if (server.port() == 0) return state.SkipWithError("the server did not start");
    boost::asio::io_context io;
    // run_for would stop the context for good whenever it ran out of work between two calls.
    const auto keepRunning = boost::asio::make_work_guard(io);
    CallerPool setup(io, server.port(), kSetupConnections);
    auto games = startGames(io, setup, count);

    // Declared before the streams, as games is, because their handlers refer to both.
    Latencies latencies;
    std::vector<std::shared_ptr<EventStream>> streams;
    int player = 0;
    for (const auto& game : games) {
      for (const auto& seat : game.seats) {
        auto stream = std::make_shared<EventStream>(io, timeEvents(game, latencies));
        // The player number runs on across games, giving each of the 2000 streams of 500 games its
        // own index for playerAddress.
        stream->start(server.port(), "/db/games/" + game.room + ".json?auth=" + seat.token,
                      playerAddress(player++));
        streams.push_back(stream);
      }
    }
    const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
    std::size_t ready = 0;
    // Recounts all streams after each 20 ms of io work, and gives up after 60 s.
    while (ready < streams.size() && Clock::now() < setupDeadline) {
      io.run_for(std::chrono::milliseconds(20));
      ready = 0;
      for (const auto& s : streams) ready += s->started() ? 1 : 0;
    }
    // With listeners missing, each write would cause fewer events and the load would be lighter
    // than stated, so the run is dropped.
    if (ready < streams.size()) return state.SkipWithError("not every game's streams opened");

    CallerPool writes(io, server.port(), kWriteConnections);
    WriteStats presence, moves;
    const double presencePerSecond = static_cast<double>(count * kSeats) / kPresenceSeconds;
    const double movesPerSecond = static_cast<double>(count) / kMoveSeconds;
    // Writes handed out so far, dropped ones included. They run on from the warm-up into the
    // measurement, so the pace has no break there.
    std::int64_t presenceDue = 0, movesDue = 0;
    const auto begin = Clock::now();
    const auto measureFrom = begin + kWarmUp;
    const auto end = measureFrom + kMeasure;
    double cpuAtStart = 0;
    while (Clock::now() < end) {
      const auto now = Clock::now();
      // Runs once, at the first pass after the warm-up, so the latencies, write counts and CPU
      // time share one starting point.
      if (!latencies.measuring && now >= measureFrom) {
        latencies.measuring = true;
        cpuAtStart = server.cpuSeconds();
        // Clears both sets of figures. Replies to warm-up writes that arrive after this still add
        // to ackMs and refused.
        presence = moves = {};
      }
      const double elapsed = std::chrono::duration<double>(now - begin).count();
      // Player n writes at n / presencePerSecond, then every kPresenceSeconds; games likewise.
      for (const auto due = static_cast<std::int64_t>(elapsed * presencePerSecond);
           presenceDue < due; ++presenceDue) {
        // Write 2005 of 2000 players is n = 5, which is game 5 / 4 = 1 and seat 5 % 4 = 1.
        const auto n = static_cast<std::size_t>(presenceDue % (count * kSeats));
        writePresence(writes, games[n / kSeats], n % kSeats, presence);
      }
      for (const auto due = static_cast<std::int64_t>(elapsed * movesPerSecond); movesDue < due;
           ++movesDue) {
        writeMove(writes, games[static_cast<std::size_t>(movesDue % count)], moves);
      }
      // Replies and events are handled only while the context runs; the short slice brings control
      // back soon to check for due writes.
      io.run_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(kMeasure).count();
    const double cpu = server.cpuSeconds() - cpuAtStart;
    latencies.measuring = false;
    std::vector<double> all = latencies.presenceMs;
    all.insert(all.end(), latencies.moveMs.begin(), latencies.moveMs.end());
    // Only the 12 s window counts as the iteration's time; starting the server, the setup calls
    // and the warm-up stay out.
    state.SetIterationTime(seconds);
    state.counters["streams"] = static_cast<double>(ready);
    state.counters["presence_per_s"] = static_cast<double>(presence.sent) / seconds;
    state.counters["moves_per_s"] = static_cast<double>(moves.sent) / seconds;
    state.counters["writes_not_sent"] = static_cast<double>(presence.notSent + moves.notSent);
    state.counters["writes_refused"] = static_cast<double>(presence.refused + moves.refused);
    // Counts events per listener: if all 2167 writes a second of 500 games reach all four streams,
    // this is about 8667.
    state.counters["events_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["presence_p99_ms"] = percentile(latencies.presenceMs, 0.99);
    state.counters["move_p99_ms"] = percentile(latencies.moveMs, 0.99);
    std::vector<double> acks = presence.ackMs;
    acks.insert(acks.end(), moves.ackMs.begin(), moves.ackMs.end());
    state.counters["ack_p99_ms"] = percentile(acks, 0.99);
    // 100 means one core fully busy, so a server using several threads can go above it.
    state.counters["server_cpu_pct"] = 100.0 * cpu / seconds;
    state.counters["server_rss_mb"] = server.residentMegabytes();
  }
}

// One iteration is enough, since it already averages over the whole measuring window, and each
// further one would start a new server and set up every game again.
BENCHMARK(BM_OnlineGames)
    ->ArgNames({"games"})
    ->Args({500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qv::bench
