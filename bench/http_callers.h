#pragma once
// HTTP clients of a benchmark's load: a blocking one for setting up, and kept-alive connections
// that each carry one request at a time asynchronously and time it.

#include <utility>  // first: this Asio's awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::bench {

// Blocking POSTs of JSON on one kept-alive connection.
class SetupClient {
 public:
  SetupClient(boost::asio::io_context& io, unsigned short port);
  // The reply's JSON (discarded when it is not JSON); `bearer` adds an Authorization header.
  nlohmann::json post(const std::string& target, const nlohmann::json& body,
                      const std::string& bearer = "");

 private:
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
};

// One kept-alive connection for timed requests, one at a time.
class AsyncCaller : public std::enable_shared_from_this<AsyncCaller> {
 public:
  struct Reply {
    bool ok = false;     // a reply came (of any HTTP status)
    unsigned status = 0;
    std::string body;
    double ms = 0;       // from sending to the whole reply
  };
  using Done = std::function<void(const Reply&)>;

  AsyncCaller(boost::asio::io_context& io, unsigned short port);
  bool idle() const { return !busy_; }
  void post(const std::string& target, const nlohmann::json& body, Done done);
  void put(const std::string& target, const nlohmann::json& body, Done done);

 private:
  void send(boost::beast::http::verb verb, const std::string& target, const nlohmann::json& body,
            Done done);

  void finish(bool ok);

  boost::beast::tcp_stream stream_;
  bool busy_ = false;
  bool broken_ = false;
  std::int64_t sentNs_ = 0;
  Done done_;
  boost::beast::flat_buffer buffer_;
  boost::beast::http::request<boost::beast::http::string_body> req_;
  boost::beast::http::response<boost::beast::http::string_body> res_;
};

// Several AsyncCallers; a request goes to an idle one.
class CallerPool {
 public:
  CallerPool(boost::asio::io_context& io, unsigned short port, int connections);
  // False, and nothing sent, when every connection is busy.
  bool post(const std::string& target, const nlohmann::json& body, AsyncCaller::Done done);
  bool put(const std::string& target, const nlohmann::json& body, AsyncCaller::Done done);
  bool allIdle() const;

 private:
  AsyncCaller* idleCaller();

  std::vector<std::shared_ptr<AsyncCaller>> callers_;
  std::size_t next_ = 0;
};

// A signed-in player of the load.
struct Player {
  std::string token;
  std::string uid;
};

// Signs `count` players up through the pool (a failed sign-up leaves its player empty).
std::vector<Player> signUp(boost::asio::io_context& io, CallerPool& pool, int count);

// Runs io until every call on the pool has its reply.
void runUntilIdle(boost::asio::io_context& io, CallerPool& pool);

// Makes `count` calls, call(i, pool) for each (false when the pool had no idle connection, to
// be tried again), with as many in flight as the pool has connections.
void sendAll(boost::asio::io_context& io, CallerPool& pool, int count,
             const std::function<bool(int, CallerPool&)>& call);

}  // namespace qv::bench
