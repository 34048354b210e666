#pragma once
// The unfinished match against the CPU: saved after every move, offered again from the main menu,
// removed when the match ends.

#include <optional>
#include <string>

namespace qv::game {

inline constexpr const char* kStageSaveFile = "dominoes_stage_save_file.dat";

// Writes the document with the stage `level` and the rules of the match.
void Dominoes_stage_save(const std::string& documentText, int rules);
bool Dominoes_stage_exists();
void Dominoes_stage_delete();

struct SavedMatch {
  std::string game;
  int level = 1;
  int rules = 0;
};
// The saved match when the file exists, holds every key and its document passes the checker;
// none otherwise. A file that exists but does not hold is deleted with a log line.
std::optional<SavedMatch> Dominoes_stage_read();

// Resumes the saved match: deletes the file, sets `level` and `vsCPU_rules`, hands the document to
// the match screen and goes there. A save that does not hold lands on the rule choice instead.
// Nothing happens without a saved match.
void Dominoes_stage_load();

}  // namespace qv::game
