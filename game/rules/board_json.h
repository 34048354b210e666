#pragma once
// The board record as JSON: {"0": origin, "L", "R", "U", "D": lines, "S": spinner}, every value a text,
// and {} for the empty board. Reading checks the record and says what is wrong with it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/board.h"
#include "game/rules/match_state.h"
#include "game/rules/result.h"

namespace qv::rules {

nlohmann::json Board_toJson(const Board& board);
std::string Board_toText(const Board& board);

// Reads a record as a document or the database carries it: null or {} is the empty board; a record
// whose first double still stands at the end of "L" or "R" (not yet re-rooted) is accepted. With
// `rules` known, tiles on "U" or "D" outside All Fives are refused too.
Result<Board> Board_fromJson(const nlohmann::json& record, std::optional<Rules> rules = std::nullopt);
Result<Board> Board_fromText(std::string_view text, std::optional<Rules> rules = std::nullopt);

// What is wrong with a board record, or nothing.
std::optional<std::string> Dominoes_checkRecord(const nlohmann::json& record);
std::optional<std::string> Dominoes_checkRecord(std::string_view text);

// Why a text is no tile in play: not two pips, or not smaller pip first; nothing for a tile.
std::optional<std::string> Tile_textProblem(std::string_view text);

}  // namespace qv::rules
