/*
 * Owns entities in reusable slots and keeps a second list of raw pointers in creation order for
 * walks and drawing. adopt() fills a slot, then runCreate() runs the entity's create(). An entity
 * that has died stays in both places until purge() frees it.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/game.h"

namespace qv {

World::~World() { clear(); }

void World::clear() {
  order_.clear();
  drawOrder_.clear();
  // Entities may hold handles to one another; none is resolved while they go.
  for (Slot& s : slots_) s.entity.reset();
  slots_.clear();
  freeSlots_.clear();
}

std::uint32_t World::adopt(std::unique_ptr<Entity> entity) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Entity* raw = entity.get();
  raw->game_ = game_;
  raw->world_ = this;
  raw->index_ = index;
  raw->generation_ = slots_[index].generation;
  raw->serial_ = nextSerial_++;
  slots_[index].entity = std::move(entity);
  order_.push_back(raw);
  return index;
}

void World::runCreate(Entity& entity) {
  if (game_) {
    Game::Scope scope(*game_);
    entity.create();
  } else {
    entity.create();
  }
}

void World::purge() {
  if (!hasDead_) return;
  hasDead_ = false;
  // The raw pointers go first, while the entities they read alive_ from still exist. This must not
  // run inside a walk, which counts on order_ not shrinking.
  std::erase_if(order_, [](Entity* e) { return !e->alive_; });
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.entity && !s.entity->alive_) {
      s.entity.reset();
      // A handle made with generation 1 stops matching once this is 2, even after the slot is
      // reused.
      ++s.generation;
      freeSlots_.push_back(i);
    }
  }
}

const std::vector<Entity*>& World::drawOrder() {
  // One buffer serves every call, so the returned list holds only until the next one.
  drawOrder_.clear();
  for (Entity* e : order_)
    if (e->alive_ && e->visible) drawOrder_.push_back(e);
  // Ties keep creation order; std::sort with the serial as second key needs no buffer.
  std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Entity* a, const Entity* b) {
    return a->depth != b->depth ? a->depth > b->depth : a->serial_ < b->serial_;
  });
  return drawOrder_;
}

void World::tickTimers() {
  walk([](Entity& e) { e.tickTimers(); });
}

void World::advanceFrames() {
  walk([](Entity& e) { e.advanceFrame(); });
}

int World::aliveCount() const {
  return static_cast<int>(std::count_if(order_.begin(), order_.end(), [](Entity* e) { return e->alive_; }));
}

}  // namespace qv
