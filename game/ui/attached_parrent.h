#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

// Keeps the offset from `parrent` that it had when it first saw it, and takes the parent's
// alpha as its own opacity; drawn at half scale. The profile section points it at its picture.
class attached_parrent : public qv::Entity {
 public:
  qv::Ref<qv::Entity> parrent;

  void create() override;
  void step() override;

 private:
  bool hasOffset_ = false;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

}  // namespace qv::game
