#pragma once
// Lists of CPU cores as taskset writes them ("2", "2,3", "2-4,7"), for pinning benchmark servers.

#include <string>
#include <vector>

namespace qv::bench {

// The cores of `list`; an item that is no core or range is logged and left out.
std::vector<int> parseCoreList(const std::string& list);

// The cores of `list` shared out among `parts` servers in order, as lists; each part gets the
// whole list when it holds fewer cores than parts (an empty list stays empty for each).
std::vector<std::string> shareCores(const std::string& list, int parts);

// Pins the calling process to the cores of `list`; false (logged) when it could not, or the list
// names none.
bool pinToCores(const std::string& list);

}  // namespace qv::bench
