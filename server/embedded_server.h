#pragma once

#include "server/core/clock.h"
#include "server/core/result.h"
#include "server/core/settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qv::server {

// The whole quorvel-server running on a thread of its own inside another process, listening on
// 127.0.0.1 on a free port. The client starts one when no service address is configured; tests
// start one per fixture.
//
//   qv::server::EmbeddedServer::Options options;
//   options.dataDir = dataFolder / "server";
//   options.settings = settings;            // optional; the score secret should match the client's
//   auto started = qv::server::EmbeddedServer::start(options);
//   if (!started) { log(started.error()); ... }
//   std::unique_ptr<EmbeddedServer> server = std::move(*started);
//   std::string base = server->baseUrl();   // "http://127.0.0.1:PORT"
//   ...
//   server.reset();                         // or server->stop(): stops and joins the thread
class EmbeddedServer {
 public:
  struct Options {
    std::filesystem::path dataDir;
    // Without settings the defaults apply and the score secret is kept in the data folder.
    std::optional<Settings> settings;
    // Null: the system clock. Tests pass a ManualClock to move time without sleeping.
    std::shared_ptr<Clock> clock;
  };

  // Starts the server and returns once it is listening, or why it cannot start.
  static Result<std::unique_ptr<EmbeddedServer>> start(const Options& options);

  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // "http://127.0.0.1:PORT": the base of every service path (/db/..., /auth/v1/..., ...).
  std::string baseUrl() const;
  std::uint16_t port() const;

  // Runs the time-driven work at once (viewer expiry, room removal, token expiry of streams)
  // and returns when it is done and durable. The server also does this every second by itself.
  void housekeepNow();

  // Writes `value` (JSON text) at `path` of `instance` as the machine's owner may (past the
  // access rules, so "versions/depressed" too) and returns once it is durable.
  Status operatorWrite(const std::string& instance, const std::string& path,
                       const std::string& value);

  // Stops the server: streams end, pending writes are committed, the thread is joined.
  void stop();

 private:
  struct Impl;
  explicit EmbeddedServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv::server
