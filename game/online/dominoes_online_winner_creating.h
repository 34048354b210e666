#pragma once
// The rematch of a finished online match, made by the client the game node gives the turn: it
// creates a public room of the same rules for up to four players and writes the new room's id
// into the game node, which takes every client (this one too) to its lobby. A create that fails
// is sent again after a growing pause.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"
#include "game/online/retry_pause.h"

namespace qv::game {

class Dominoes_Online_winner_creating : public qv::Entity {
 public:
  static constexpr int kMaxPlayers = 4;

  std::string name;
  nlohmann::json matchInitData;
  qv::RequestId request = qv::kNoRequest;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void timer(int slot) override;

 private:
  static constexpr int kRetryTimer = 0;

  void send();
  void retryLater(const std::string& why);

  RetryPause retry_;
};

}  // namespace qv::game
