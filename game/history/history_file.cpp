#include "game/history/history_file.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/net/json_reader.h"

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

MatchHistory History_load(const DataFolder& files) {
  if (!files.exists(kHistoryFile)) return {};
  const std::optional<std::string> text = files.readText(kHistoryFile);
  if (!text) {
    setAside(files, "unreadable");
    return {};
  }
  auto value = readBounded(*text, kMaxHistoryBytes);
  if (!value) {
    setAside(files, value.error());
    return {};
  }
  auto history = MatchHistory_fromJson(value.value());
  if (!history) {
    setAside(files, history.error());
    return {};
  }
  return std::move(history).value();
}

bool History_save(const DataFolder& files, const MatchHistory& history) {
  if (files.writeText(kHistoryFile, MatchHistory_toJson(history).dump())) return true;
  logLine("history", "the match history could not be written; the earlier file stays");
  return false;
}

bool History_add(const DataFolder& files, MatchRecord record) {
  MatchHistory history = History_load(files);
  MatchHistory_add(history, std::move(record));
  return History_save(files, history);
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
