#pragma once

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv {

class Game;

// A game service that has work to do once a frame on the game thread (reading its HTTP news,
// retries and renewals that fall due).
class NetPumped {
 public:
  virtual ~NetPumped() = default;
  virtual void pumpFrame() = 0;
};

// Runs the online services' frame work: a hidden, persistent entity calls run() at the end of
// every frame's step phase, so what a service posts then reaches the entities next frame.
class NetPump {
 public:
  explicit NetPump(Game& game);
  ~NetPump();
  NetPump(const NetPump&) = delete;
  NetPump& operator=(const NetPump&) = delete;

  // Services register in the order they are made; run() serves them in that order.
  void add(NetPumped& service);
  void remove(NetPumped& service);
  // Makes the pump's entity again if something removed it (the services call this).
  void keepRunning();
  void run();

 private:
  Game& game_;
  std::vector<NetPumped*> services_;
  Ref<Entity> entity_;
};

}  // namespace qv
