/*
 * Keeps the offsets of a group of scrolls equal. Scroll_addParallel stores the handles and gives
 * each live scroll a link back to the group. A sync then picks the leader, widens its range to the
 * longest in the group, and copies its percents and pixels to the others.
 */
#include "game/ui/scroll_parallel.h"

#include <algorithm>

#include "engine/core/game.h"
#include "game/ui/scroll.h"

namespace qv::game {
namespace {

Scroll* dragged(const Scroll_parallel& group) {
  for (const auto& handle : group.list)
    if (Scroll* s = handle.get(); s && s->pressed) return s;
  return nullptr;
}

}  // namespace

Scroll* Scroll_parallel::first() const {
  for (const auto& handle : list)
    if (Scroll* s = handle.get()) return s;
  return nullptr;
}

Scroll* Scroll_parallel::leader() const {
  Scroll* s = dragged(*this);
  return s ? s : first();
}

Ref<Scroll_parallel> Scroll_addParallel(const std::vector<Ref<Scroll>>& scrolls) {
  Ref<Scroll_parallel> group = Game::current().create<Scroll_parallel>(0, 0);
  group->list = scrolls;
  for (const auto& handle : scrolls)
    if (Scroll* s = handle.get()) s->parallelObj = group;
  return group;
}

void Scroll_parallel_sync(Scroll_parallel& group, Scroll* leader) {
  if (!leader) leader = dragged(group);
  if (!leader) return;
  // Compares the scrolls' own ranges, not ones widened by an earlier sync. With 301 and 527 the
  // leader may move 527.
  double longest = leader->move_lenght_mine;
  for (const auto& handle : group.list)
    if (Scroll* s = handle.get()) longest = std::max(longest, s->move_lenght_mine);
  leader->move_lenght = longest;
  for (const auto& handle : group.list) {
    Scroll* s = handle.get();
    if (!s || s == leader) continue;
    s->porcent = leader->porcent;
    s->porcent_transfer = leader->porcent_transfer;
    s->pixels = leader->pixels;
    s->pixels_transfer = leader->pixels_transfer;
    // The items learn of the copied offset through their move signal.
    Scroll_callChildenMove(s->list);
  }
}

}  // namespace qv::game
