#pragma once
// The hand-over entity: carries a document or a rules number across one change of screen and
// removes itself one frame after that change (one frame after it was made, when it is made during
// a frame's step as the screens make it).

#include <optional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class intent : public qv::Entity {
 public:
  // Frames it waits for a change of screen before it gives up.
  static constexpr int kWaitForScreen = 2;

  // The game-state document text for a match screen.
  std::string json;
  // A chosen rule set for the stage list.
  std::optional<int> rules_indx;

  void create() override;
  void timer(int slot) override;
  void screenStart() override;

 private:
  static constexpr int kGoneTimer = 0;
  bool carried_ = false;
  int waited_ = 0;
};

// Makes a hand-over entity carrying a document.
qv::Ref<intent> intent_withDocument(std::string documentText);
// Makes one carrying a rules number.
qv::Ref<intent> intent_withRules(int rules);

}  // namespace qv::game
