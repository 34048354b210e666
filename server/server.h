#pragma once

#include "server/core/clock.h"
#include "server/core/result.h"
#include "server/core/json_text.h"
#include "server/core/settings.h"
#include "server/http/router.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv::server {

struct ServerOptions {
  std::filesystem::path dataDir;
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: a free port
  Settings settings;       // with its score secret completed
  std::shared_ptr<Clock> clock;  // null: the system clock
};

// The whole of quorvel-server on an io_context owned by the caller: database, sign-in, storage,
// room service, score service and the health check, behind one HTTP listener.
class Server final : public Router {
 public:
  Server(boost::asio::io_context& io, ServerOptions options);
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the data folder, loads the data and starts listening.
  Status start();
  // Stops listening, ends the streams, commits what is pending and stops the io_context.
  // Safe from any thread and from a signal handler's completion.
  void stop();
  // Called (once, on some thread) when the server stops because its data cannot be written.
  void onFatal(std::function<void(const std::string&)> handler);

  std::uint16_t port() const;
  std::string baseUrl() const;

  // Runs the time-driven work now (token expiry, viewer expiry, room removal ...) and calls
  // `done` on the data strand afterwards.
  void housekeep(std::function<void()> done);

  // The machine owner's write: `value` at `path` of `instance` ("main" or "games"), past the
  // access rules (so "versions" too). `done` runs on the data strand once it is durable, or at
  // once with why it was refused.
  void operatorWrite(std::string instance, std::string path, Json value,
                     std::function<void(Status)> done);

  std::size_t bodyLimitFor(std::string_view target) const override;
  void dispatch(Request request, std::shared_ptr<Exchange> exchange) override;

 private:
  // Creates the tables where missing and reads every service's data from them.
  Status loadData();
  // The data folder's SQLite database, signing key and score secret.
  Status openLocalDatabase();
  // The PostgreSQL database of the "database" setting: its schema brought up to date, and the
  // signing key and score secret every instance on it shares.
  Status openSharedDatabase();
  // Reads every service's data from the shared database and sets up the feed of the other
  // instances' changes.
  Status loadSharedData();
  // Stops the server because it cannot go on answering for its data.
  void stopFatally(const std::string& why);
  // Hands a request to its service, on the data strand.
  void serve(const Request& request, std::shared_ptr<Exchange> exchange);
  void scheduleHousekeeping();
  void runHousekeeping();

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace qv::server
