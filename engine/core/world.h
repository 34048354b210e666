#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv {

class Game;

// All entities of one game: creation, handles, lookups by kind, and the walks the frame
// loop makes. Entities are kept in creation order.
class World {
 public:
  explicit World(Game* game) : game_(game) {}
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Makes an entity of kind T at (x, y) and runs its create() at once; the creator sets
  // further fields on the returned handle afterwards.
  template <class T, class... Args>
  Ref<T> create(double x, double y, Args&&... args);
  template <class T>
  Ref<T> create() {
    return create<T>(0.0, 0.0);
  }

  Entity* resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return (s.generation == generation && s.entity && s.entity->alive_) ? s.entity.get()
                                                                        : nullptr;
  }

  // The first alive entity of kind T, by creation order; none when there is none.
  template <class T>
  Ref<T> find() const;
  template <class T>
  int count() const;
  template <class T>
  bool exists() const {
    return static_cast<bool>(find<T>());
  }
  // Calls f(T&) for every alive entity of kind T that existed when the walk began.
  template <class T, class F>
  void each(F&& f);
  template <class T>
  void destroyAll() {
    each<T>([](T& e) { e.destroy(); });
  }

  // Calls f(Entity&) for every alive entity that existed when the walk began.
  template <class F>
  void walk(F&& f);
  // The timer phase: every alive entity's timers count down and fire.
  void tickTimers();
  // Sprite animation after the step phase.
  void advanceFrames();
  // Frees destroyed entities; the frame loop calls it at the end of every phase.
  void purge();
  // Alive and visible entities, larger depth first (creation order among equals).
  const std::vector<Entity*>& drawOrder();
  std::size_t size() const { return order_.size(); }
  int aliveCount() const;
  // Frees every entity without running any of their events (the game is closing).
  void clear();

 private:
  friend class Entity;
  void noteDead() { hasDead_ = true; }

 public:

 private:
  struct Slot {
    std::unique_ptr<Entity> entity;
    std::uint32_t generation = 1;
  };
  std::uint32_t adopt(std::unique_ptr<Entity> entity);
  void runCreate(Entity& entity);

  Game* game_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Entity*> order_;
  std::vector<Entity*> drawOrder_;
  std::uint64_t nextSerial_ = 1;
  bool hasDead_ = false;
};

template <class T>
T* Ref<T>::get() const {
  return world_ ? static_cast<T*>(world_->resolve(index_, generation_)) : nullptr;
}

template <class T>
template <class U>
Ref<U> Ref<T>::as() const {
  Entity* e = world_ ? world_->resolve(index_, generation_) : nullptr;
  return dynamic_cast<U*>(e) ? Ref<U>(world_, index_, generation_) : Ref<U>();
}

template <class T, class... Args>
Ref<T> World::create(double x, double y, Args&&... args) {
  static_assert(std::is_base_of_v<Entity, T>, "entity kinds derive from Entity");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  raw->x = x;
  raw->y = y;
  std::uint32_t index = adopt(std::move(owned));
  Ref<T> handle(this, index, slots_[index].generation);
  runCreate(*raw);
  return handle;
}

template <class T>
Ref<T> World::find() const {
  for (Entity* e : order_) {
    if (!e->alive_) continue;
    if (dynamic_cast<T*>(e)) return Ref<T>(const_cast<World*>(this), e->index_, e->generation_);
  }
  return {};
}

template <class T>
int World::count() const {
  int n = 0;
  for (Entity* e : order_)
    if (e->alive_ && dynamic_cast<T*>(e)) ++n;
  return n;
}

template <class T, class F>
void World::each(F&& f) {
  for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
    Entity* e = order_[i];
    if (!e->alive_) continue;
    if (auto* t = dynamic_cast<T*>(e)) f(*t);
  }
}

template <class F>
void World::walk(F&& f) {
  for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
    Entity* e = order_[i];
    if (e->alive_) f(*e);
  }
}

}  // namespace qv
