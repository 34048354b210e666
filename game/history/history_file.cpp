/*
 * Stores the match history as one text and reads it back in two stages, and also handles matches
 * as files of their own. Loading parses the first line alone and turns its lengths into byte
 * spans; History_match later fetches one span and parses the hands against that match's seat
 * count. Saving goes the other way: the matches become an index held in memory, whose text is
 * handed over in a single write. Adding loads the earlier index first, then copies its hands lines
 * as bytes without parsing them.
 */
#include "game/history/history_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/net/json_reader.h"
#include "game/rules/json_text.h"

namespace qv::history {

namespace {

// Callers go on with an empty history whether or not the move succeeds, so a failure is only
// logged. The rename replaces a damaged file kept from an earlier time, so at most one is held.
void setAside(const DataFolder& files, const std::string& why) {
  logLine("history", "the match history is damaged (" + why + "); it is kept as " +
                         std::string(kDamagedHistoryFile) + " and the history starts empty");
  const auto from = files.pathOf(kHistoryFile);
  const auto to = files.pathOf(kDamagedHistoryFile);
  if (!from || !to) return;
  std::error_code error;
  std::filesystem::rename(*from, *to, error);
  if (error) logLine("history", "the damaged history could not be moved aside: " + error.message());
}

// Each caller picks the byte limit for its kind of input. The parsed value is moved out, which
// spares a copy of a large document.
rules::Result<nlohmann::json> readBounded(std::string_view text, std::size_t maxBytes) {
  JsonLimits limits;
  limits.maxBytes = maxBytes;
  JsonRead read = readJson(text, limits);
  if (!read.value) return rules::Error{read.why};
  return std::move(*read.value);
}

}  // namespace

namespace {

// Bounds the list line apart from the file as a whole. Spread over the 200 matches kept, 1,048,576
// bytes leave about 5,242 for each summary.
constexpr std::size_t kMaxHeadBytes = 1024 * 1024;

rules::Result<HistoryIndex> indexFromFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return rules::Error{"its size cannot be read"};
  // Checked before any reading, as this bounds what getline takes in from a file with no line
  // break.
  if (size > kMaxHistoryBytes) return rules::Error{"the file is too large"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return rules::Error{"the file cannot be opened"};
  std::string head;
  // On an empty file getline fails with eof set. That is no read error, and the empty head is left
  // for the JSON reader to refuse.
  if (!std::getline(in, head) && !in.eof()) return rules::Error{"the file cannot be read"};
  if (head.size() > kMaxHeadBytes) return rules::Error{"its list is too large"};
  auto value = readBounded(head, kMaxHeadBytes);
  if (!value) return rules::Error{value.error()};
  const nlohmann::json* matches = rules::Json_member(value.value(), "matches");
  const nlohmann::json* lengths = rules::Json_member(value.value(), "lengths");
  if (!matches || !matches->is_array() || !lengths || !lengths->is_array() || lengths->size() != matches->size())
    return rules::Error{"the history holds no \"matches\" list with its \"lengths\""};
  if (matches->size() > kHistoryKept) return rules::Error{"the history holds too many matches"};
  HistoryIndex index;
  // Holds the position just past the last line counted, where the next line break belongs. With a
  // head of 20 bytes and lengths 4 and 6, the lines start at 21 and 26 and the count ends at 32.
  // The last line has no break after it, so 32 must be the file's size.
  std::uintmax_t at = head.size();
  for (std::size_t i = 0; i < matches->size(); ++i) {
    // The shortest JSON array, [], takes two bytes. The upper limit is the one History_match
    // parses a line under.
    const auto length = rules::Json_wholeNumber((*lengths)[i], 2, static_cast<long long>(kMaxMatchFileBytes));
    if (!length) return rules::Error{"match " + std::to_string(i) + " has no valid length"};
    index.addFileSpan(path, static_cast<std::size_t>(at + 1), static_cast<std::size_t>(*length));
    at += 1 + static_cast<std::uintmax_t>(*length);
    auto summary = MatchRecord_summaryFromJson((*matches)[i]);
    if (!summary) return rules::Error{"match " + std::to_string(i) + ": " + summary.error()};
    index.summaries.matches.push_back(std::move(summary).value());
  }
  if (at != size) return rules::Error{"the history's hands do not match its list"};
  return index;
}

// The list with the length of each hands line, then the lines (held in memory by `index`).
std::string indexText(const HistoryIndex& index) {
  nlohmann::json list = nlohmann::json::array();
  nlohmann::json lengths = nlohmann::json::array();
  std::string hands;
  for (std::size_t i = 0; i < index.size(); ++i) {
    list.push_back(MatchRecord_summaryJson(index.summaries.matches[i]));
    // The empty file text works only for an index whose lines are in memory; one made of file
    // spans would give empty lines here. The compact dump escapes line breaks inside strings, so
    // each raw break in the text separates two lines.
    const std::string_view line = index.handLineIn({}, i);
    lengths.push_back(line.size());
    hands += '\n';
    hands += line;
  }
  return nlohmann::json{{"matches", std::move(list)}, {"lengths", std::move(lengths)}}.dump() + hands;
}

bool writeIndex(const DataFolder& files, const HistoryIndex& index) {
  if (files.writeText(kHistoryFile, indexText(index))) return true;
  logLine("history", "the match history could not be written; the earlier file stays");
  return false;
}

}  // namespace

// The offset is taken before the text grows. Adding lines of 3 and 4 bytes gives the spans (0, 3)
// and (3, 4), with no separator between them.
void HistoryIndex::addLine(std::string_view line) {
  spans_.emplace_back(text_.size(), line.size());
  text_ += line;
}

// One path serves all spans, and once it is set every span is looked up in the file. An index must
// therefore be filled by addLine or by addFileSpan, not by both.
void HistoryIndex::addFileSpan(const std::filesystem::path& file, std::size_t offset, std::size_t length) {
  file_ = file;
  spans_.emplace_back(offset, length);
}

// The view points into the index's own text or into fileText, so it must not outlive them. The
// offset is clamped because substr throws when it starts past the end; i itself is not checked.
std::string_view HistoryIndex::handLineIn(std::string_view fileText, std::size_t i) const {
  const auto [offset, length] = spans_[i];
  const std::string_view from = file_.empty() ? std::string_view(text_) : fileText;
  return from.substr(std::min(offset, from.size()), length);
}

// Opens the file anew on each call and gives nothing when fewer than length bytes can be read. The
// spans describe the file as it was when listed, so load the index again after the history is
// rewritten.
std::optional<std::string> HistoryIndex::handLine(std::size_t i) const {
  if (i >= spans_.size()) return std::nullopt;
  if (file_.empty()) return std::string(handLineIn({}, i));
  const auto [offset, length] = spans_[i];
  std::ifstream in(file_, std::ios::binary);
  std::string line(length, '\0');
  if (!in.seekg(static_cast<std::streamoff>(offset)) || !in.read(line.data(), static_cast<std::streamsize>(length)))
    return std::nullopt;
  return line;
}

HistoryIndex History_loadIndex(const DataFolder& files) {
  if (!files.exists(kHistoryFile)) return {};
  const auto path = files.pathOf(kHistoryFile);
  if (!path) return {};
  auto index = indexFromFile(*path);
  if (!index) {
    setAside(files, index.error());
    return {};
  }
  return std::move(index).value();
}

// Both counts are checked because summaries is public and can grow apart from the spans. The hands
// are parsed against the summary's seat count, so the two must come from the same match.
rules::Result<MatchRecord> History_match(const HistoryIndex& history, std::size_t index) {
  if (index >= history.summaries.matches.size() || index >= history.size())
    return rules::Error{"there is no such match"};
  MatchRecord match = history.summaries.matches[index];
  const std::optional<std::string> line = history.handLine(index);
  if (!line) return rules::Error{"its hands cannot be read"};
  auto value = readBounded(*line, kMaxMatchFileBytes);
  if (!value) return rules::Error{"its hands are no JSON text: " + value.error()};
  auto hands = MatchRecord_handsFromJson(value.value(), match.seats.size());
  if (!hands) return rules::Error{hands.error()};
  match.hands = std::move(hands).value();
  return match;
}

// Each pass adds one summary and one line, which keeps index i pointing at the same match in both.
HistoryIndex History_indexOf(const MatchHistory& history) {
  HistoryIndex index;
  for (const MatchRecord& match : history.matches) {
    MatchRecord summary = match;
    summary.hands.clear();
    index.summaries.matches.push_back(std::move(summary));
    index.addLine(MatchRecord_handsJson(match).dump());
  }
  return index;
}

// A single unreadable match gives up the whole history, including those already read, and moves
// the file aside.
MatchHistory History_load(const DataFolder& files) {
  const HistoryIndex index = History_loadIndex(files);
  MatchHistory history;
  for (std::size_t i = 0; i < index.summaries.matches.size(); ++i) {
    auto match = History_match(index, i);
    if (!match) {
      setAside(files, "match " + std::to_string(i) + ": " + match.error());
      return {};
    }
    history.matches.push_back(std::move(match).value());
  }
  return history;
}

// Writes the list at whatever length it has, while indexFromFile refuses one above kHistoryKept.
// MatchHistory_add keeps a list within that number.
bool History_save(const DataFolder& files, const MatchHistory& history) {
  return writeIndex(files, History_indexOf(history));
}

// Loading comes first so that a damaged file is moved aside before the new one takes its name.
bool History_add(const DataFolder& files, MatchRecord record) {
  const HistoryIndex earlier = History_loadIndex(files);
  // Read once as a whole, so that copying up to 199 lines does not open the file for each.
  const std::string earlierText = earlier.size() > 0 ? files.readText(kHistoryFile).value_or("") : "";
  HistoryIndex index = History_indexOf(MatchHistory{{std::move(record)}});
  // The index already holds the new match, so with 200 earlier ones the loop stops after 199 and
  // the oldest drops out.
  for (std::size_t i = 0; i < earlier.size() && index.size() < kHistoryKept; ++i) {
    index.summaries.matches.push_back(earlier.summaries.matches[i]);
    index.addLine(earlier.handLineIn(earlierText, i));
  }
  return writeIndex(files, index);
}

std::string MatchFile_text(const MatchRecord& record) { return MatchRecord_toJson(record).dump(1) + "\n"; }

rules::Result<MatchRecord> MatchFile_read(std::string_view text) {
  auto value = readBounded(text, kMaxMatchFileBytes);
  if (!value) return rules::Error{"it is no JSON text this program reads: " + value.error()};
  return MatchRecord_fromJson(value.value());
}

namespace {

rules::Result<std::string> fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return rules::Error{"the file cannot be opened"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return rules::Error{"the file cannot be read"};
  return text.str();
}

}  // namespace

rules::Result<MatchRecord> MatchFile_load(const std::filesystem::path& path) {
  auto text = fileText(path);
  if (!text) return rules::Error{text.error()};
  return MatchFile_read(text.value());
}

// The larger limit applies because the text may be a whole list. Each match in it must carry its
// own hands, as MatchHistory_toJson writes them, so the summaries of the history file do not pass.
rules::Result<MatchHistory> ReplayFile_read(std::string_view text) {
  auto value = readBounded(text, kMaxHistoryBytes);
  if (!value) return rules::Error{"it is no JSON text this program reads: " + value.error()};
  if (value->is_object() && value->contains("matches")) {
    auto history = MatchHistory_fromJson(value.value());
    if (history && history->matches.empty()) return rules::Error{"it holds no match"};
    return history;
  }
  auto match = MatchRecord_fromJson(value.value());
  if (!match) return rules::Error{match.error()};
  MatchHistory one;
  one.matches.push_back(std::move(match).value());
  return one;
}

rules::Result<MatchHistory> ReplayFile_load(const std::filesystem::path& path) {
  auto text = fileText(path);
  if (!text) return rules::Error{text.error()};
  return ReplayFile_read(text.value());
}

// The milliseconds are dropped, so two matches dated within the same second get the same name.
// Years count from 1900 and months from 0 in std::tm, hence the additions.
std::string MatchFile_name(const MatchRecord& record) {
  const std::time_t seconds = static_cast<std::time_t>(record.dateMs / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char name[64];
  std::snprintf(name, sizeof name, "match-%04d%02d%02d-%02d%02d%02d.json", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return name;
}

}  // namespace qv::history
