#pragma once

#include <boost/asio/io_context.hpp>

namespace qv::server {

// Runs `io` until it stops. An exception that escapes a handler is logged and the loop goes on:
// one failed piece of work must not stop the server for everyone else. Each thread of the
// server's pool runs this.
void runIo(boost::asio::io_context& io);

}  // namespace qv::server
