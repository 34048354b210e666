/*
 * Sends JSON requests to a server on loopback, either blocking for set-up or asynchronously over a
 * pool of kept-alive connections that time each reply. A pool call goes to the next idle
 * connection, which stays busy until its reply or an error arrives; with none idle the call is
 * refused, and sendAll runs the io_context briefly before trying again. The busy flags have no
 * lock, so calls and the io_context belong on one thread.
 */
#include "bench/http_callers.h"

#include "bench/latencies.h"

#include <chrono>

namespace qv::bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

tcp::endpoint serverAt(unsigned short port) {
  return tcp::endpoint(asio::ip::make_address("127.0.0.1"), port);
}

http::request<http::string_body> jsonRequest(http::verb verb, const std::string& target,
                                             const nlohmann::json& body) {
  http::request<http::string_body> req{verb, target, 11};
  req.set(http::field::host, "127.0.0.1");
  req.set(http::field::content_type, "application/json");
  req.body() = body.dump();
  // Sets Content-Length from the body, so it has to come after the body is filled in.
  req.prepare_payload();
  return req;
}

}  // namespace

// This connect overload throws on failure, whereas AsyncCaller records the failure and carries on.
SetupClient::SetupClient(asio::io_context& io, unsigned short port) : stream_(io) {
  stream_.connect(serverAt(port));
}

nlohmann::json SetupClient::post(const std::string& target, const nlohmann::json& body,
                                 const std::string& bearer) {
  auto req = jsonRequest(http::verb::post, target, body);
  if (!bearer.empty()) req.set(http::field::authorization, "Bearer " + bearer);
  http::write(stream_, req);
  http::response<http::string_body> res;
  http::read(stream_, buffer_, res);
  // With exceptions turned off, a body that does not parse gives a discarded value, which callers
  // can test for.
  return nlohmann::json::parse(res.body(), nullptr, false);
}

AsyncCaller::AsyncCaller(asio::io_context& io, unsigned short port) : stream_(io) {
  beast::error_code ec;
  stream_.socket().connect(serverAt(port), ec);
  broken_ = static_cast<bool>(ec);
}

void AsyncCaller::post(const std::string& target, const nlohmann::json& body, Done done) {
  send(http::verb::post, target, body, std::move(done));
}

void AsyncCaller::put(const std::string& target, const nlohmann::json& body, Done done) {
  send(http::verb::put, target, body, std::move(done));
}

void AsyncCaller::send(http::verb verb, const std::string& target, const nlohmann::json& body,
                       Done done) {
  busy_ = true;
  done_ = std::move(done);
  // On a broken connection the callback runs inside this call, before post or put returns, and not
  // from the io_context. There is no reconnecting, so later calls on it fail the same way.
  if (broken_) return finish(false);
  // The request lives in a member because Beast refers to it until the write completes.
  req_ = jsonRequest(verb, target, body);
  sentNs_ = nowNs();
  http::async_write(stream_, req_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->finish(false);
    self->res_ = {};
    http::async_read(self->stream_, self->buffer_, self->res_,
                     [self](beast::error_code e, std::size_t) { self->finish(!e); });
  });
}

void AsyncCaller::finish(bool ok) {
  if (!ok) broken_ = true;
  Reply reply{ok, res_.result_int(), std::move(res_.body()),
              static_cast<double>(nowNs() - sentNs_) / 1e6};
  // The busy flag is cleared and the callback moved out before it runs, so it can send the next
  // request on this same connection without overwriting the function being executed.
  busy_ = false;
  Done done = std::move(done_);
  if (done) done(reply);
}

CallerPool::CallerPool(asio::io_context& io, unsigned short port, int connections) {
  for (int i = 0; i < connections; ++i) callers_.push_back(std::make_shared<AsyncCaller>(io, port));
}

AsyncCaller* CallerPool::idleCaller() {
  // The search resumes after the connection tried last, which spreads the load: with three
  // connections and next_ at 2 it tries 2, 0, 1, then gives up.
  for (std::size_t tried = 0; tried < callers_.size(); ++tried) {
    auto& caller = callers_[next_];
    next_ = (next_ + 1) % callers_.size();
    if (caller->idle()) return caller.get();
  }
  return nullptr;
}

bool CallerPool::post(const std::string& target, const nlohmann::json& body,
                      AsyncCaller::Done done) {
  AsyncCaller* caller = idleCaller();
  if (caller) caller->post(target, body, std::move(done));
  return caller != nullptr;
}

bool CallerPool::put(const std::string& target, const nlohmann::json& body,
                     AsyncCaller::Done done) {
  AsyncCaller* caller = idleCaller();
  if (caller) caller->put(target, body, std::move(done));
  return caller != nullptr;
}

bool CallerPool::allIdle() const {
  for (const auto& c : callers_) {
    if (!c->idle()) return false;
  }
  return true;
}

void runUntilIdle(asio::io_context& io, CallerPool& pool) {
  while (!pool.allIdle()) io.run_for(std::chrono::milliseconds(5));
}

void sendAll(asio::io_context& io, CallerPool& pool, int count,
             const std::function<bool(int, CallerPool&)>& call) {
  for (int i = 0; i < count;) {
    // The index moves on only when a call is accepted, so a refused one is retried with the same
    // i. A call that keeps returning false would keep this loop going.
    if (call(i, pool)) {
      ++i;
    } else {
      io.run_for(std::chrono::milliseconds(1));
    }
  }
  // Callbacks may refer to the caller's locals, as those of signUp do, so the last replies must be
  // in before returning.
  runUntilIdle(io, pool);
}

std::vector<Player> signUp(asio::io_context& io, CallerPool& pool, int count) {
  // Sized up front so that each callback fills its own slot, in whatever order the replies come.
  std::vector<Player> players(static_cast<std::size_t>(count));
  sendAll(io, pool, count, [&](int i, CallerPool& p) {
    return p.post("/auth/v1/accounts:signUp?key=bench", {{"returnSecureToken", true}},
                  [&players, i](const AsyncCaller::Reply& r) {
                    const auto j = nlohmann::json::parse(r.body, nullptr, false);
                    if (!j.is_object()) return;
                    players[static_cast<std::size_t>(i)] = {j.value("idToken", ""),
                                                            j.value("localId", "")};
                  });
  });
  return players;
}

}  // namespace qv::bench
