/*
 * Calls run() again after an exception, which asio allows without a restart; a normal return of
 * run() ends the loop.
 */
#include "server/run_io.h"

#include "server/core/log.h"

#include <exception>
#include <string>

namespace qv::server {

void runIo(boost::asio::io_context& io) {
  for (;;) {
    try {
      io.run();
      return;
    } catch (const std::exception& e) {
      logLine(std::string("internal error, serving on: ") + e.what());
    } catch (...) {
      logLine("internal error, serving on: an unknown exception");
    }
  }
}

}  // namespace qv::server
