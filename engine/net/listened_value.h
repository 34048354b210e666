#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace qv {

// The value of a listened database location, rebuilt from the stream's events. Paths are
// relative to the listened location ("/" is the location itself); data comes in wire form.
class ListenedValue {
 public:
  // `data` replaces what is at `path`; null deletes it. False, changing nothing, when the path
  // has more keys than a database location can (kMaxDbDepth).
  bool put(std::string_view path, const nlohmann::json& data);
  // Every key of `data` is a path below `path` ("a/b" too) that takes the key's value. False,
  // changing nothing, when `data` is not an object or a path has too many keys.
  bool patch(std::string_view path, const nlohmann::json& data);
  // The whole value as a read of the location would give it (null when there is none).
  nlohmann::json wire() const;

 private:
  nlohmann::json stored_;
};

}  // namespace qv
