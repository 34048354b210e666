#pragma once

#include "server/http/exchange.h"
#include "server/rtdb/db_path.h"
#include "server/rtdb/instance.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv::server {

// One open event stream on a database location.
struct Listener {
  std::uint64_t id = 0;
  Instance instance = Instance::Main;
  DbPath path;
  std::string uid;
  std::int64_t tokenExpiryMs = 0;
  std::shared_ptr<StreamSink> sink;
};

// The open streams, indexed by location so a write finds the streams it concerns without
// looking at the others. Used on the data strand only.
class ListenerTable {
 public:
  std::uint64_t add(Listener listener);
  void remove(std::uint64_t id);
  const Listener* find(std::uint64_t id) const;

  std::size_t size() const { return listeners_.size(); }
  std::size_t countFor(const std::string& uid) const;

  // Streams on `path`, on a location above it or on one below it.
  void collectRelated(Instance instance, const DbPath& path, std::vector<std::uint64_t>& out) const;
  // Streams on `path` or below it.
  void collectWithin(Instance instance, const DbPath& path, std::vector<std::uint64_t>& out) const;
  std::vector<std::uint64_t> all() const;

 private:
  using Index = std::multimap<std::string, std::uint64_t>;
  static void collectRange(const Index& index, const std::string& from, const std::string& to,
                           std::vector<std::uint64_t>& out);

  std::unordered_map<std::uint64_t, Listener> listeners_;
  std::array<Index, kInstanceCount> byPath_;
  std::unordered_map<std::string, std::size_t> perUser_;
  std::uint64_t nextId_ = 1;
};

}  // namespace qv::server
