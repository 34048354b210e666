/*
 * Keeps one unfinished match in a protected file and brings it back. Saving writes the document
 * together with its stage and rules. Reading hands the data out only after problemOf() has found
 * nothing wrong, and deletes a file that fails. Loading builds on reading: it removes the file,
 * sets the shared globals and passes the document to the match screen through an intent entity.
 */
#include "game/vscpu/stage_save.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/protected_file.h"
#include "game/vscpu/intent.h"
#include "game/rules/document_reader.h"
#include "game/rules/json_text.h"
#include "game/ui/screen_names.h"
#include "game/vscpu/stage_ladder.h"
#include "game/vscpu/vscpu_progress.h"

namespace qv::game {
namespace {

// Writing, checking and reading share these keys. Renaming one makes existing saves fail the
// checks, and they are then deleted.
constexpr const char* kGameKey = "game";
constexpr const char* kLevelKey = "level";
constexpr const char* kRulesKey = "rules";

std::optional<int> wholeNumber(const KeyValueMap& map, const char* key) {
  if (!map.has(key)) return std::nullopt;
  const double v = map.number(key, NAN);
  if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
  return static_cast<int>(v);
}

// What is wrong with a saved match, or nothing.
std::optional<std::string> problemOf(const std::optional<KeyValueMap>& map) {
  // The order matters: later checks use what earlier ones have established, such as a map that is
  // there and a document that parses. The first failure is the one that reaches the log.
  if (!map) return "the file is damaged";
  if (!map->has(kGameKey)) return "it holds no document";
  const auto level = wholeNumber(*map, kLevelKey);
  if (!level || !Stage_valid(*level)) return "its stage is not one of the ladder";
  const auto rules = wholeNumber(*map, kRulesKey);
  if (!rules || !vsCPU_rulesValid(*rules)) return "its rules are unknown";
  auto parsed = rules::Json_parse(map->text(kGameKey));
  if (!parsed) return "its document is refused: " + parsed.error();
  auto read = rules::Dominoes_readDocument(parsed.value());
  if (!read) return "its document is refused: " + read.error();
  // The rules are stored twice, beside the document and inside it. If they differed, resuming
  // would set the globals to other rules than the document's.
  if (rules::Rules_number(read->state.rules) != *rules) return "its rules differ from its document's";
  const auto players = read->state.players();
  // A seat counts as the player's when its uid does not contain "CPU_" anywhere.
  const bool hasPlayer = std::any_of(players.begin(), players.end(),
                                     [](const rules::Seat& seat) { return seat.uid.find("CPU_") == std::string::npos; });
  if (!hasPlayer) return "its document has no seat for the player";
  return std::nullopt;
}

}  // namespace

void Dominoes_stage_save(const std::string& documentText, int rules) {
  Game& g = Game::current();
  KeyValueMap map;
  map.set(kGameKey, documentText);
  // The stage comes from the globals while the rules are passed in, so the globals must still hold
  // this match's stage when it is saved.
  map.set(kLevelKey, vsCPU_globals().level);
  map.set(kRulesKey, rules);
  if (!saveProtected(g.files(), kStageSaveFile, map, g.setting("file_key")))
    logLine("vscpu", "could not save the unfinished match");
}

bool Dominoes_stage_exists() { return Game::current().files().exists(kStageSaveFile); }

void Dominoes_stage_delete() {
  if (!Game::current().files().remove(kStageSaveFile)) logLine("vscpu", "could not delete the unfinished match");
}

std::optional<SavedMatch> Dominoes_stage_read() {
  Game& g = Game::current();
  if (!Dominoes_stage_exists()) return std::nullopt;
  const auto map = loadProtected(g.files(), kStageSaveFile, g.setting("file_key"));
  if (auto problem = problemOf(map)) {
    logLine("vscpu", "the unfinished match cannot be resumed (" + *problem + "); it is deleted");
    Dominoes_stage_delete();
    return std::nullopt;
  }
  // problemOf() has already found both numbers whole and in range, so the optionals hold values
  // here.
  return SavedMatch{map->text(kGameKey), *wholeNumber(*map, kLevelKey), *wholeNumber(*map, kRulesKey)};
}

void Dominoes_stage_load() {
  if (!Dominoes_stage_exists()) return;
  auto saved = Dominoes_stage_read();
  if (!saved) {
    Game::current().gotoScreen(screens::kChooseRules);
    return;
  }
  // The content is already in memory, so the file can go. From here until the next save, the match
  // exists only in this run.
  Dominoes_stage_delete();
  VsCpuGlobals& globals = vsCPU_globals();
  globals.level = saved->level;
  globals.vsCPU_rules = saved->rules;
  // Made before the change of screen, because the entity has to live through that change to
  // deliver the document. The text is moved out, so saved->game must not be read afterwards.
  intent_withDocument(std::move(saved->game));
  Game::current().gotoScreen(screens::kVsCpuGame);
}

}  // namespace qv::game
