#pragma once
// A labelled button that tracks one request: locked while the request is out, then its success
// (kSucceeded, HTTP 200) or failure (kFailed) signal once the reply completes. A transfer that
// failed without a reply is passed over and the button stays locked. Kinds built on it send
// their call in onPress() and keep the id in `request`.

#include <string>

#include "engine/core/game.h"

namespace qv::game {

class OnlineRooms_button_request : public qv::Entity {
 public:
  static constexpr int kSucceeded = 0;
  static constexpr int kFailed = 1;

  static constexpr double kWidth = 150;
  static constexpr double kHeight = 56;

  std::string text;
  bool locked = false;
  qv::RequestId request = qv::kNoRequest;

  void create() override;
  void async(const qv::AsyncEvent& event) override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  // A press on the unlocked button.
  virtual void onPress() {}
  // Whether something besides a pending request locks it.
  virtual bool lockedByState() const { return false; }
  // The face's colour while unlocked.
  virtual qv::Colour faceColour() const;
  // The label on the button's face.
  virtual void drawLabel(qv::Canvas& canvas) const;
  bool pressedOn() const;
  bool heldOn() const;
};

// Creates a button of kind T whose top-left corner is at (left, top).
template <class T>
qv::Ref<T> OnlineRooms_placeControl(qv::Game& game, double left, double top) {
  return game.create<T>(left + OnlineRooms_button_request::kWidth / 2, top + OnlineRooms_button_request::kHeight / 2);
}

}  // namespace qv::game
