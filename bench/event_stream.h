#pragma once
// One Server-Sent Events stream of a benchmark's load: a GET with Accept: text/event-stream from
// a source address of its own, read as chunks, each whole event handed to a handler.

#include <utility>  // first: this Asio's awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace qv::bench {

class EventStream : public std::enable_shared_from_this<EventStream> {
 public:
  // Called with the text of each event ("event: NAME\ndata: JSON"), without its blank line.
  using Handler = std::function<void(const std::string& event)>;

  EventStream(boost::asio::io_context& io, Handler handler);
  void start(unsigned short port, const std::string& target,
             const boost::asio::ip::address& source);
  // True once the first "put" (the location's value) came.
  bool started() const { return started_; }

 private:
  void read();
  void consume();
  void drain();

  boost::asio::ip::tcp::socket socket_;
  Handler handler_;
  std::string request_;
  std::array<char, 4096> chunk_{};
  std::string raw_;
  std::string events_;
  bool headerDone_ = false;
  bool started_ = false;
};

// Player n's own loopback address: 127.1.x.y.
boost::asio::ip::address playerAddress(int n);

}  // namespace qv::bench
