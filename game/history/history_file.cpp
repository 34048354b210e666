#include "game/history/history_file.h"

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

rules::Result<nlohmann::json> readBounded(std::string_view text, std::size_t maxBytes) {
  JsonLimits limits;
  limits.maxBytes = maxBytes;
  JsonRead read = readJson(text, limits);
  if (!read.value) return rules::Error{read.why};
  return std::move(*read.value);
}

}  // namespace

namespace {

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

rules::Result<HistoryIndex> indexFromText(std::string_view text) {
  if (text.size() > kMaxHistoryBytes) return rules::Error{"the file is too large"};
  const std::vector<std::string_view> all = lines(text);
  if (all.empty()) return rules::Error{"the file is empty"};
  auto head = readBounded(all.front(), kMaxHistoryBytes);
  if (!head) return rules::Error{head.error()};
  const nlohmann::json* matches = rules::Json_member(head.value(), "matches");
  if (!matches || !matches->is_array()) return rules::Error{"the history holds no \"matches\" list"};
  if (matches->size() > kHistoryKept) return rules::Error{"the history holds too many matches"};
  if (all.size() != matches->size() + 1) return rules::Error{"the history's hands do not match its list"};
  HistoryIndex index;
  for (std::size_t i = 0; i < matches->size(); ++i) {
    auto summary = MatchRecord_summaryFromJson((*matches)[i]);
    if (!summary) return rules::Error{"match " + std::to_string(i) + ": " + summary.error()};
    index.summaries.matches.push_back(std::move(summary).value());
    index.handLines.emplace_back(all[i + 1]);
  }
  return index;
}

std::string indexText(const HistoryIndex& index) {
  nlohmann::json list = nlohmann::json::array();
  for (const MatchRecord& match : index.summaries.matches) list.push_back(MatchRecord_summaryJson(match));
  std::string text = nlohmann::json{{"matches", std::move(list)}}.dump();
  for (const std::string& hands : index.handLines) {
    text += '\n';
    text += hands;
  }
  return text;
}

}  // namespace

HistoryIndex History_loadIndex(const DataFolder& files) {
  if (!files.exists(kHistoryFile)) return {};
  const std::optional<std::string> text = files.readText(kHistoryFile);
  if (!text) {
    setAside(files, "unreadable");
    return {};
  }
  auto index = indexFromText(*text);
  if (!index) {
    setAside(files, index.error());
    return {};
  }
  return std::move(index).value();
}

rules::Result<MatchRecord> History_match(const HistoryIndex& history, std::size_t index) {
  if (index >= history.summaries.matches.size() || index >= history.handLines.size())
    return rules::Error{"there is no such match"};
  MatchRecord match = history.summaries.matches[index];
  auto value = readBounded(history.handLines[index], kMaxMatchFileBytes);
  if (!value) return rules::Error{"its hands are no JSON text: " + value.error()};
  auto hands = MatchRecord_handsFromJson(value.value(), match.seats.size());
  if (!hands) return rules::Error{hands.error()};
  match.hands = std::move(hands).value();
  return match;
}

HistoryIndex History_indexOf(const MatchHistory& history) {
  HistoryIndex index;
  for (const MatchRecord& match : history.matches) {
    MatchRecord summary = match;
    summary.hands.clear();
    index.summaries.matches.push_back(std::move(summary));
    index.handLines.push_back(MatchRecord_handsJson(match).dump());
  }
  return index;
}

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

bool History_save(const DataFolder& files, const MatchHistory& history) {
  if (files.writeText(kHistoryFile, indexText(History_indexOf(history)))) return true;
  logLine("history", "the match history could not be written; the earlier file stays");
  return false;
}

bool History_add(const DataFolder& files, MatchRecord record) {
  HistoryIndex index = History_loadIndex(files);
  const HistoryIndex added = History_indexOf(MatchHistory{{std::move(record)}});
  auto& matches = index.summaries.matches;
  matches.insert(matches.begin(), added.summaries.matches.front());
  index.handLines.insert(index.handLines.begin(), added.handLines.front());
  if (matches.size() > kHistoryKept) {
    matches.resize(kHistoryKept);
    index.handLines.resize(kHistoryKept);
  }
  if (files.writeText(kHistoryFile, indexText(index))) return true;
  logLine("history", "the match history could not be written; the earlier file stays");
  return false;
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
