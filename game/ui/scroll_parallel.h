#pragma once

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Scroll;

// Scrolls that move together: whichever leads (the one being dragged, or the first for the
// group's buttons and knob) may move as far as the longest of them, and the others copy its
// offsets.
class Scroll_parallel : public qv::Entity {
 public:
  std::vector<qv::Ref<Scroll>> list;

  // The scroll being dragged, else the first; none when the group is empty.
  Scroll* leader() const;
  Scroll* first() const;
};

qv::Ref<Scroll_parallel> Scroll_addParallel(const std::vector<qv::Ref<Scroll>>& scrolls);
// Synchronises the group on `leader`, or on the scroll being dragged when none is given
// (nothing happens when none is being dragged).
void Scroll_parallel_sync(Scroll_parallel& group, Scroll* leader = nullptr);

}  // namespace qv::game
