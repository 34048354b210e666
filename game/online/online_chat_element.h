#pragma once
// The items of the chat panel: a quick text or an emoji the player can press. The panel places
// them every frame, so they follow it as it slides; a press on one hands the item to the panel.

#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace qv::game {

class Online_Chat_controller;

class Online_Chat_element : public qv::Entity {
 public:
  int index = 0;
  qv::Ref<Online_Chat_controller> owner;

  void create() override;
  void step() override;
  void draw(qv::Canvas&) override {}

  // The message this item sends.
  virtual std::string message() const = 0;

 protected:
  // Shown and pressable: its panel is on screen and has not been answered.
  bool live() const;
};

class Online_Chat_text : public Online_Chat_element {
 public:
  static constexpr double kScale = 0.5;

  std::string text;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  std::string message() const override { return text; }
};

class Online_Chat_emoji : public Online_Chat_element {
 public:
  static constexpr double kScale = 0.4;

  void create() override;
  void drawGui(qv::Canvas& canvas) override;
  std::string message() const override;
};

}  // namespace qv::game
