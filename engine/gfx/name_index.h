#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qv {

// Names to ids. A name given twice finds its earliest live holder; removing that holder
// reveals the next one.
class NameIndex {
 public:
  void add(const std::string& name, int id) { ids_.emplace(name, id); }
  int find(std::string_view name, int none) const {
    const auto it = ids_.lower_bound(name);  // the earliest of equal names
    return it == ids_.end() || it->first != name ? none : it->second;
  }
  void remove(std::string_view name, int id) {
    auto [first, last] = ids_.equal_range(name);
    for (auto it = first; it != last; ++it) {
      if (it->second == id) {
        ids_.erase(it);
        return;
      }
    }
  }

 private:
  std::multimap<std::string, int, std::less<>> ids_;
};

}  // namespace qv
