#pragma once
// The history on disk: one file in the data folder, written whole and renamed into place. A file
// that cannot be read as a history is moved aside (kept for whoever wants to look at it) and the
// history starts empty; nothing here throws or stops the program.
//
// The file is JSON lines: first the list of the matches without their hands, newest first, then one
// line per match with its hands, in the same order. The list opens on the first line alone; a
// match's hands are read when it is watched.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/data_folder.h"
#include "game/history/match_history.h"

namespace qv::history {

inline constexpr const char* kHistoryFile = "history.json";
inline constexpr const char* kDamagedHistoryFile = "history.damaged.json";
// Two hundred long All Fives matches stay well under this.
inline constexpr std::size_t kMaxHistoryBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxMatchFileBytes = 4u * 1024 * 1024;

// The matches of the history without their hands, and the text of each one's hands line.
struct HistoryIndex {
  MatchHistory summaries;
  std::vector<std::string> handLines;
};

// The history's list: empty when there is no file, and when its list is damaged or its hands lines
// do not match it (the file then moved aside with a log line).
HistoryIndex History_loadIndex(const DataFolder& files);
// The whole match at `index`; an error when its hands cannot be read.
rules::Result<MatchRecord> History_match(const HistoryIndex& history, std::size_t index);
// The index of a history held whole.
HistoryIndex History_indexOf(const MatchHistory& history);

// The whole history in the folder, every hand read: empty as History_loadIndex, and when any hands
// line is damaged (the file then moved aside too).
MatchHistory History_load(const DataFolder& files);
bool History_save(const DataFolder& files, const MatchHistory& history);
// Loads, puts the match in front and saves.
bool History_add(const DataFolder& files, MatchRecord record);

// One match as a file of its own, for sharing.
std::string MatchFile_text(const MatchRecord& record);
// Why the text is no match file, or the match.
rules::Result<MatchRecord> MatchFile_read(std::string_view text);
rules::Result<MatchRecord> MatchFile_load(const std::filesystem::path& path);
// What can be replayed from a file: one match, or a list of matches in the history's form (what
// quorvel-sim --record writes for several matches).
rules::Result<MatchHistory> ReplayFile_read(std::string_view text);
rules::Result<MatchHistory> ReplayFile_load(const std::filesystem::path& path);
// The file name an exported match gets in the data folder: "match-YYYYMMDD-HHMMSS.json".
std::string MatchFile_name(const MatchRecord& record);

}  // namespace qv::history
