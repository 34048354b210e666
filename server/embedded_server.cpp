/*
 * Runs a Server on one background thread and lets other threads use it through blocking calls. The
 * server is started on the caller's thread, before the background thread exists; later work is
 * handed over with a callback and awaited through a future for at most ten seconds. Whether the
 * thread is joinable tells if the server is running.
 */
#include "server/embedded_server.h"

#include "engine/net/json_reader.h"
#include "server/run_io.h"
#include "server/server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <future>
#include <optional>
#include <thread>

namespace qv::server {

// The server is built on `io`, so `io` is declared first and destroyed last.
struct EmbeddedServer::Impl {
  boost::asio::io_context io{1};
  std::unique_ptr<Server> server;
  std::thread thread;
};

Result<std::unique_ptr<EmbeddedServer>> EmbeddedServer::start(const Options& options) {
  auto impl = std::make_unique<Impl>();
  ServerOptions serverOptions;
  serverOptions.dataDir = options.dataDir;
  serverOptions.host = "127.0.0.1";
  // Port 0 lets the system pick a free one, which port() then reports.
  serverOptions.port = 0;
  serverOptions.settings = options.settings.value_or(Settings{});
  serverOptions.clock = options.clock;
  impl->server = std::make_unique<Server>(impl->io, std::move(serverOptions));
  // A failure returns before the thread exists, so there is nothing to join.
  if (Status started = impl->server->start(); !started) return started.failed();
  impl->thread = std::thread([io = &impl->io] {
    // Keeps the io_context from running out of work while nothing is pending.
    auto guard = boost::asio::make_work_guard(*io);
    runIo(*io);
  });
  return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::move(impl)));
}

EmbeddedServer::EmbeddedServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

EmbeddedServer::~EmbeddedServer() { stop(); }

// Valid until stop(), which destroys the server.
std::string EmbeddedServer::baseUrl() const { return impl_->server->baseUrl(); }

std::uint16_t EmbeddedServer::port() const { return impl_->server->port(); }

void EmbeddedServer::housekeepNow() {
  if (!impl_->thread.joinable()) return;
  // Shared with the callback, so one that comes after the wait has ended still finds its promise.
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  impl_->server->housekeep([done] { done->set_value(); });
  finished.wait_for(std::chrono::seconds(10));
}

Status EmbeddedServer::operatorWrite(const std::string& instance, const std::string& path,
                                     const std::string& value) {
  if (!impl_->thread.joinable()) return failure("the server is not running");
  std::optional<Json> parsed = qv::readJson(value).value;
  if (!parsed) return failure("the value is not JSON text");
  auto done = std::make_shared<std::promise<Status>>();
  auto finished = done->get_future();
  impl_->server->operatorWrite(instance, path, std::move(*parsed),
                               [done](Status s) { done->set_value(std::move(s)); });
  if (finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    return failure("the server did not answer");
  }
  return finished.get();
}

// A second call, such as the destructor's after an explicit stop, does nothing. Not for the
// server's own thread, which cannot join itself.
void EmbeddedServer::stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server->stop();
  impl_->thread.join();
  // Destroyed after the join, when that thread can no longer be running its handlers.
  impl_->server.reset();
}

}  // namespace qv::server
