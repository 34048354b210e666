#pragma once

#include <string>

#include "engine/core/entity.h"

namespace qv::game {

// A main-menu button that acts on a press inside its picture while no pop-up is open, after its
// click. Kinds built on it say what a press does and may draw a label under the picture.
class Menu_button : public qv::Entity {
 public:
  // Every picture is drawn this wide, so the row looks even whatever the picture's size.
  static constexpr double kWidth = 130;

  void step() override;
  void draw(qv::Canvas& canvas) override;

 protected:
  // Shows `picture` at the row's width.
  void usePicture(qv::SpriteId picture);
  virtual void pressed() = 0;
  // The text drawn under the picture; none by default.
  virtual std::string label() const { return ""; }
};

// Credits: who made the game, from the setting "credits_names".
class Menu_credits : public Menu_button {
 public:
  static constexpr double kPopupHeight = 656;

  void create() override;

 protected:
  void pressed() override;
  std::string label() const override;
};

// The maker's social page (setting "social_url") in the system browser.
class Menu_facebook : public Menu_button {
 public:
  void create() override;

 protected:
  void pressed() override;
  std::string label() const override;
};

// Opens the match history.
class Menu_history : public Menu_button {
 public:
  void create() override;

 protected:
  void pressed() override;
  std::string label() const override;
};

// Opens the profile screen; it shows the player's avatar and nickname.
class Menu_profile : public Menu_button {
 public:
  void create() override;

 protected:
  void pressed() override;
  std::string label() const override { return nickname_; }

 private:
  std::string nickname_;
};

// Opens the credits pop-up.
void Menu_credits_open(qv::Game& game);
// The credits text: the two roles, each followed by its name, separated by an empty line.
std::string Menu_credits_text(const std::string& programmer, const std::string& artist);

}  // namespace qv::game
