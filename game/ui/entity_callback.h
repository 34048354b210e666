#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

// "Run signal `numb` of entity `obj`": how entry boxes and keyboards tell their owners.
struct EntityCallback {
  qv::Ref<qv::Entity> obj;
  int numb = -1;

  bool set() const { return numb >= 0 && obj.exists(); }
  void run() const {
    if (qv::Entity* e = obj.get(); e && numb >= 0) e->raise(numb);
  }
};

}  // namespace qv::game
