#pragma once

namespace qv::testing {

// A socket listening on 127.0.0.1 at a free port, which goes to `port`; -1 when none could
// be made.
int listenOnLoopback(int backlog, int* port);
// A socket connected to 127.0.0.1:`port`; -1 when the connection is refused.
int connectToLoopback(int port);
// A port on 127.0.0.1 where nothing listens: connecting is refused.
int closedPort();

}  // namespace qv::testing
