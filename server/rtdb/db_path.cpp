/*
 * Checks keys and turns path text into lists of keys and back. Relations between paths compare
 * whole keys, not text. Only parse applies the limits: the constructor, child and joined accept
 * what they are given, so their callers must pass keys that are already checked.
 */
#include "server/rtdb/db_path.h"

#include "server/core/json_text.h"
#include "server/http/url.h"

namespace qv::server {

Status checkDbKey(std::string_view key) {
  if (key.empty()) return failure("empty key");
  if (key.size() > kMaxDbKeyBytes) return failure("key longer than 768 bytes");
  if (!isValidUtf8(key)) return failure("key is not UTF-8");
  // Read as unsigned, because with a signed char the bytes of non-ASCII letters would be negative
  // and fall under the 0x20 test.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return failure("key contains a control character");
    switch (c) {
      case '.': case '$': case '#': case '[': case ']': case '/':
        return failure("key contains one of . $ # [ ] /");
      default: break;
    }
  }
  return {};
}

Result<DbPath> DbPath::parse(std::string_view text, bool encoded) {
  std::vector<std::string> keys;
  std::size_t bytes = 0;
  while (!text.empty()) {
    const auto slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    if (part.empty()) continue;
    // Decoding follows the split, so "a%2Fb" becomes one key "a/b" and is refused by checkDbKey
    // instead of turning into two levels.
    std::optional<std::string> key = encoded ? percentDecode(part, false) : std::string(part);
    if (!key) return failure("malformed escape in path");
    if (Status valid = checkDbKey(*key); !valid) return failure("Invalid path: " + valid.error());
    // The extra byte is the slash that indexKey puts before each key: "/Users/a b" counts 6 + 4 =
    // 10.
    bytes += key->size() + 1;
    keys.push_back(std::move(*key));
  }
  if (keys.size() > kMaxDbDepth) return failure("Invalid path: deeper than 32 levels");
  if (bytes > kMaxDbPathBytes) return failure("Invalid path: longer than 768 bytes");
  return DbPath(std::move(keys));
}

DbPath DbPath::child(std::string key) const {
  DbPath p = *this;
  p.keys_.push_back(std::move(key));
  return p;
}

DbPath DbPath::joined(const DbPath& tail) const {
  DbPath p = *this;
  p.keys_.insert(p.keys_.end(), tail.keys_.begin(), tail.keys_.end());
  return p;
}

DbPath DbPath::parent() const {
  DbPath p = *this;
  if (!p.keys_.empty()) p.keys_.pop_back();
  return p;
}

bool DbPath::contains(const DbPath& other) const {
  if (keys_.size() > other.keys_.size()) return false;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] != other.keys_[i]) return false;
  }
  return true;
}

// Assumes the prefix without comparing it; an `outer` longer than this path would put the start
// iterator past the end.
DbPath DbPath::relativeTo(const DbPath& outer) const {
  return DbPath(std::vector<std::string>(keys_.begin() + static_cast<long>(outer.size()),
                                         keys_.end()));
}

std::string DbPath::text() const {
  if (keys_.empty()) return "/";
  return indexKey();
}

std::string DbPath::indexKey() const {
  std::string s;
  for (const auto& k : keys_) s.append("/").append(k);
  return s;
}

std::size_t DbPath::byteLength() const {
  std::size_t n = 0;
  for (const auto& k : keys_) n += k.size() + 1;
  return n;
}

}  // namespace qv::server
