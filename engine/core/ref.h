#pragma once

#include <cstdint>
#include <type_traits>

namespace qv {

class Entity;
class World;

// A handle to an entity. It reads as none (get() == nullptr) once the entity has been
// destroyed, even before its memory is freed at the end of the phase. Keep Refs, never raw
// pointers, across frames. A Ref must not outlive the World of its entity.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(World* world, std::uint32_t index, std::uint32_t generation)
      : world_(world), index_(index), generation_(generation) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other)  // NOLINT: implicit upcast like a pointer
      : world_(other.world()), index_(other.index()), generation_(other.generation()) {}

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool exists() const { return get() != nullptr; }
  // The same entity seen as another kind; none when it is not of that kind.
  template <class U>
  Ref<U> as() const;

  World* world() const { return world_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return world_ == o.world() && index_ == o.index() && generation_ == o.generation();
  }

 private:
  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace qv
