#pragma once
// The history on disk: one file in the data folder, written whole and renamed into place. A file
// that cannot be read as a history is moved aside (kept for whoever wants to look at it) and the
// history starts empty; nothing here throws or stops the program.
//
// The file is JSON lines: first the list of the matches without their hands, newest first, with the
// length of each one's hands line, then those lines in the same order. The list opens on the first
// line alone (the file's size tells whether the rest is whole); a match's hands are read when it
// is watched.

#include <filesystem>
#include <optional>
#include <vector>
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

// The matches of the history without their hands, and where each one's hands line lies: in
// memory, or in the file the list was read from (read only when the match is watched).
class HistoryIndex {
 public:
  MatchHistory summaries;

  std::size_t size() const { return spans_.size(); }
  // The hands line of match i; none when the file cannot be read there.
  std::optional<std::string> handLine(std::size_t i) const;
  // The same out of the whole text of the file the list was read from.
  std::string_view handLineIn(std::string_view fileText, std::size_t i) const;
  void addLine(std::string_view line);
  void addFileSpan(const std::filesystem::path& file, std::size_t offset, std::size_t length);

 private:
  std::filesystem::path file_;
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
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
