/*
 * Gives the registered services their frame work in the order they were added, driven by the
 * endStep() of a persistent entity that keepRunning() makes again whenever entity_ is empty.
 */
#include "engine/cloud/net_pump.h"

#include <algorithm>

#include "engine/core/game.h"

namespace qv {
namespace {

class NetPumpEntity final : public Entity {
 public:
  explicit NetPumpEntity(NetPump* pump) : pump_(pump) {}
  void create() override {
    persistent = true;
    visible = false;
  }
  void endStep() override {
    if (pump_) pump_->run();
  }
  void detach() { pump_ = nullptr; }

 private:
  NetPump* pump_;
};

}  // namespace

NetPump::NetPump(Game& game) : game_(game) { keepRunning(); }

NetPump::~NetPump() {
  // Detached before it is destroyed, so an endStep() still to come would meet a null pointer and
  // not a pump that is gone.
  if (auto entity = entity_.as<NetPumpEntity>()) {
    entity->detach();
    entity->destroy();
  }
}

void NetPump::add(NetPumped& service) { services_.push_back(&service); }

void NetPump::remove(NetPumped& service) {
  // Clears the slot instead of erasing it: a service removed inside run()'s loop shifts no index,
  // and run() drops the nulls afterwards.
  std::replace(services_.begin(), services_.end(), &service, static_cast<NetPumped*>(nullptr));
}

void NetPump::keepRunning() {
  if (!entity_) entity_ = game_.create<NetPumpEntity>(0, 0, this);
}

void NetPump::run() {
  // The index and the repeated size() stay valid when a pumpFrame() adds a service and the vector
  // reallocates.
  for (std::size_t i = 0; i < services_.size(); ++i) {
    if (services_[i]) services_[i]->pumpFrame();
  }
  std::erase(services_, nullptr);
}

}  // namespace qv
