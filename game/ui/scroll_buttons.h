#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Scroll;
class Scroll_parallel;

// A button that moves its scroll (or the first scroll of its group) one item forward. It is
// pressed on the layer of its scroll's variant.
class Scroll_next : public qv::Entity {
 public:
  qv::Ref<Scroll> scroll;
  qv::Ref<Scroll_parallel> parallel;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;
  void drawGui(qv::Canvas& canvas) override;

 protected:
  virtual int direction() const { return 1; }
  const char* pictureName() const;

 private:
  bool onGui() const;
  bool pressedNow() const;
  void drawButton(qv::Canvas& canvas) const;
};

// The same, one item back.
class Scroll_back : public Scroll_next {
 protected:
  int direction() const override { return -1; }
};

void Scroll_add_next(Scroll& scroll, Scroll_next& button);
void Scroll_add_back(Scroll& scroll, Scroll_back& button);
void Scroll_add_next_parallel(Scroll_parallel& group, Scroll_next& button);
void Scroll_add_back_parallel(Scroll_parallel& group, Scroll_back& button);

}  // namespace qv::game
