#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/async_event.h"

namespace qv {
class Game;
}

namespace qv::game {

// The signed-in player's user id, "" until the sign-in has completed.
std::string ProfileSection_userId(qv::Game& game);

// Writes one field of the player's public record ("Users/" + user id). Before the sign-in has
// completed the field waits, with the later value of a field replacing the earlier, and goes in
// one write once the user id is known; kNoRequest then.
qv::RequestId ProfileSection_publish(qv::Game& game, const std::string& field, const nlohmann::json& value);
// Deletes one field of the public record, waiting for the sign-in in the same way.
qv::RequestId ProfileSection_unpublish(qv::Game& game, const std::string& field);

}  // namespace qv::game
