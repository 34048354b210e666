#pragma once

#include <cstdint>

#include "game/rules/random.h"

namespace qv::game {

// The rules' random numbers drawn from the game's own generator, so a seeded game replays.
class Game_randomSource final : public rules::RandomSource {
 public:
  std::uint64_t next() override;
};

}  // namespace qv::game
