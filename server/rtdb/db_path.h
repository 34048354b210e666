#pragma once

#include "server/core/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server {

// Limits of database locations and values.
inline constexpr std::size_t kMaxDbDepth = 32;
inline constexpr std::size_t kMaxDbPathBytes = 768;
inline constexpr std::size_t kMaxDbKeyBytes = 768;

// Fine, or why a key is refused. Keys are non-empty UTF-8 without . $ # [ ] / or control
// characters.
Status checkDbKey(std::string_view key);

// A location in a database instance: its keys from the root.
class DbPath {
 public:
  DbPath() = default;
  explicit DbPath(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  // "a/b%2Fc" style text (percent-encoded when `encoded`), empty segments ignored; checks every
  // key, the depth and the length. Returns the path or the reason it is refused.
  static Result<DbPath> parse(std::string_view text, bool encoded);

  const std::vector<std::string>& keys() const { return keys_; }
  std::size_t size() const { return keys_.size(); }
  bool isRoot() const { return keys_.empty(); }
  const std::string& operator[](std::size_t i) const { return keys_[i]; }

  DbPath child(std::string key) const;
  DbPath joined(const DbPath& tail) const;
  DbPath parent() const;
  // True when this is `other` or one of its ancestors.
  bool contains(const DbPath& other) const;
  // The keys of this path below `outer`, which must contain it.
  DbPath relativeTo(const DbPath& outer) const;

  // "/a/b"; the root is "/".
  std::string text() const;
  // "/a/b"; the root is "" (storage and listener index form, ordered so a subtree is a range).
  std::string indexKey() const;
  std::size_t byteLength() const;

  bool operator==(const DbPath& other) const { return keys_ == other.keys_; }

 private:
  std::vector<std::string> keys_;
};

}  // namespace qv::server
