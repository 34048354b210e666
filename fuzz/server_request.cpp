// Bytes from a client, straight into one server connection: whatever arrives, the
// connection answers with HTTP responses (or nothing) and closes once the client has stopped
// sending, and each request it hands on is answered once. Behind the connection stands a router
// that echoes what it was given, and streams a few events to callers that ask for a stream.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "server/http/connection_caps.h"
#include "server/http/http_session.h"
#include "server/http/session_registry.h"
#include "server/http/router.h"

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace qv::server;

namespace {

constexpr std::size_t kBodyLimit = 512;

class EchoRouter final : public Router {
 public:
  std::size_t bodyLimitFor(std::string_view target) const override {
    return target.starts_with("/small") ? 8 : kBodyLimit;
  }
  void dispatch(Request request, std::shared_ptr<Exchange> exchange) override {
    FUZZ_CHECK(request.body.size() <= bodyLimitFor(request.target), "a body above its limit was handed on");
    FUZZ_CHECK(request.target.starts_with(request.path), "the path is not the start of the target");
    ++dispatched;
    if (request.wantsEventStream()) {
      const auto stream = exchange->openEventStream();
      FUZZ_CHECK(stream != nullptr, "an unanswered request cannot open a stream");
      stream->send(std::make_shared<const std::string>("event: put\ndata: {\"path\":\"/\",\"data\":1}\n\n"));
      stream->finish();
      return;
    }
    Response r = Response::text(200, request.methodName + " " + request.path + " " + std::to_string(request.body.size()));
    for (const auto& [name, value] : request.query) r.headers.emplace_back("X-Query-" + std::to_string(name.size()), std::to_string(value.size()));
    exchange->reply(std::move(r));
  }
  int dispatched = 0;
};

struct Server {
  asio::io_context io;
  EchoRouter router;
  std::shared_ptr<SessionRegistry> registry = std::make_shared<SessionRegistry>(ConnectionCaps(4, 16, 2));
};

Server& server() {
  static Server* s = new Server();
  return *s;
}

// Both ends of a connection. A local socket pair stands in for TCP: the session only reads and
// writes its stream, and a million inputs use up no ports.
void connectedPair(tcp::socket& client, tcp::socket& accepted) {
  int fds[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "no socket pair");
  client.assign(tcp::v4(), fds[0]);
  accepted.assign(tcp::v4(), fds[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Server& l = server();
  tcp::socket client(l.io);
  tcp::socket accepted(l.io);
  connectedPair(client, accepted);
  const auto slot = l.registry->open("fuzz");
  FUZZ_CHECK(std::holds_alternative<std::uint64_t>(slot), "an ended session kept its connection slot");
  const std::uint64_t id = std::get<std::uint64_t>(slot);
  auto session = std::make_shared<HttpSession>(std::move(accepted), l.router, l.registry, id, std::chrono::seconds(60));
  l.registry->add(id, session);
  session->start();
  std::weak_ptr<HttpSession> watch = session;
  session.reset();

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string answer;
  bool wrote = false;
  bool closed = false;
  asio::async_write(client, asio::buffer(bytes), [&](boost::system::error_code, std::size_t) {
    wrote = true;
    boost::system::error_code ignored;
    client.shutdown(tcp::socket::shutdown_send, ignored);
  });
  asio::async_read(client, asio::dynamic_buffer(answer), [&](boost::system::error_code, std::size_t) { closed = true; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  l.io.restart();
  while (!(wrote && closed && watch.expired()) && std::chrono::steady_clock::now() < deadline) {
    l.io.run_for(std::chrono::milliseconds(5));
    l.io.restart();
  }
  FUZZ_CHECK(closed, "the connection stayed open after the client stopped sending");
  FUZZ_CHECK(watch.expired(), "the session outlived its connection");
  FUZZ_CHECK(answer.empty() || answer.starts_with("HTTP/1.1 "), "the connection answered with no HTTP response");
  boost::system::error_code ignored;
  client.close(ignored);
  return 0;
}
