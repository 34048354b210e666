/*
 * Turns text lists of core numbers into vectors, splits them into equal runs, and sets a CPU
 * affinity mask from them. Splitting and pinning both go through the parser, so they agree on what
 * a list means.
 */
#include "bench/core_list.h"

#include <sched.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace qv::bench {

std::vector<int> parseCoreList(const std::string& list) {
  std::vector<int> cores;
  std::istringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    const auto dash = item.find('-');
    try {
      // Without a dash, substr takes the whole item. stoi throws when no number leads the text,
      // which drops this item alone.
      const int first = std::stoi(item.substr(0, dash));
      const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
      for (int c = first; c <= last; ++c) cores.push_back(c);
    } catch (const std::exception&) {
      std::cerr << "bench: \"" << item << "\" in the core list \"" << list
                << "\" is not a core or a range of cores; ignored\n";
    }
  }
  return cores;
}

std::vector<std::string> shareCores(const std::string& list, int parts) {
  const auto cores = parseCoreList(list);
  if (cores.size() < static_cast<std::size_t>(parts)) {
    return std::vector<std::string>(static_cast<std::size_t>(parts), list);
  }
  std::vector<std::string> shares(static_cast<std::size_t>(parts));
  // Whole division keeps the parts equal: 2-5 among 3 gives one core each, and core 5 goes unused.
  const std::size_t each = cores.size() / static_cast<std::size_t>(parts);
  for (std::size_t i = 0; i < each * static_cast<std::size_t>(parts); ++i) {
    auto& share = shares[i / each];
    share += (share.empty() ? "" : ",") + std::to_string(cores[i]);
  }
  return shares;
}

bool pinToCores(const std::string& list) {
  const auto cores = parseCoreList(list);
  if (cores.empty()) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : cores) CPU_SET(c, &set);
  // Pid 0 means the calling thread; threads it starts later inherit the mask, as does a program it
  // execs.
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    std::perror("bench: sched_setaffinity");
    return false;
  }
  return true;
}

}  // namespace qv::bench
