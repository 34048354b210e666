/*
 * Collects stream bytes into lines, lines into a pending name and data, and turns these into an
 * event at an empty line. All of that state lasts between feed() calls, so a chunk may end
 * anywhere.
 */
#include "engine/net/sse_parser.h"

namespace qv {

bool SseParser::feed(std::string_view chunk, std::vector<SseEvent>& out) {
  if (broken_) return false;
  for (const char c : chunk) {
    // A CR has already ended the line, so the LF of a CR LF pair is skipped, even when it opens
    // the next chunk.
    if (afterCr_ && c == '\n') {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\n' || c == '\r') {
      takeLine(out);
      continue;
    }
    line_.push_back(c);
    if (line_.size() + data_.size() > maxEventBytes_) {
      broken_ = true;
      return false;
    }
  }
  return true;
}

void SseParser::reset() {
  line_.clear();
  name_.clear();
  data_.clear();
  afterCr_ = false;
  broken_ = false;
}

void SseParser::takeLine(std::vector<SseEvent>& out) {
  if (line_.empty()) {
    dispatch(out);
    return;
  }
  const std::string_view line = line_;
  const auto colon = line.find(':');
  // A colon in first place marks a comment; with no colon the whole line is the field name.
  if (colon != 0) {
    const std::string_view field = line.substr(0, colon);
    std::string_view value =
        colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (field == "event") {
      name_.assign(value);
    } else if (field == "data") {
      data_.append(value).push_back('\n');
    }
  }
  line_.clear();
}

void SseParser::dispatch(std::vector<SseEvent>& out) {
  // An empty "data:" line has left "\n" here, so it still makes an event with empty data.
  if (!data_.empty()) {
    data_.pop_back();  // the last line's "\n"
    out.push_back({name_.empty() ? std::string("message") : name_, data_});
  }
  name_.clear();
  data_.clear();
}

}  // namespace qv
