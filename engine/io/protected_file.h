#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/io/data_folder.h"

namespace qv {

// A small map of key to number or text, stored as JSON with an integrity check keyed by a
// setting, so a damaged or edited file reads as missing.
class KeyValueMap {
 public:
  using Value = std::variant<double, std::string>;

  void set(const std::string& key, double number) { values_[key] = number; }
  void set(const std::string& key, std::string text) { values_[key] = std::move(text); }
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  void erase(const std::string& key) { values_.erase(key); }
  // The number under key, or `fallback` when absent or text.
  double number(const std::string& key, double fallback = 0) const;
  // The text under key, or `fallback` when absent or a number.
  std::string text(const std::string& key, std::string fallback = "") const;
  const std::map<std::string, Value>& values() const { return values_; }

  friend bool operator==(const KeyValueMap&, const KeyValueMap&) = default;

 private:
  std::map<std::string, Value> values_;
};

// nullopt when the file is missing, unreadable, damaged or fails its check.
std::optional<KeyValueMap> loadProtected(const DataFolder& folder, std::string_view name,
                                         std::string_view key);
bool saveProtected(const DataFolder& folder, std::string_view name, const KeyValueMap& map,
                   std::string_view key);

}  // namespace qv
