#pragma once

#include <array>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/ui/popup_ok.h"

namespace qv::game {

// The language button near the top-left corner of the visible area. The first time a screen
// with it is shown in the program's life it opens the language pop-up by itself.
class Translator_button : public qv::Entity {
 public:
  static constexpr double kInset = 30;
  static constexpr double kPressRadius = 50;

  void create() override;
  void step() override;
  void draw(qv::Canvas& canvas) override;
};

class Translator_flag;

// An OK pop-up with a flag for each language; its title follows the language at once.
class Translator_Popup : public Popup_ok {
 public:
  static constexpr double kFlagsRight = 100;
  static constexpr double kFirstFlagBelowTitle = 75;
  static constexpr double kFlagSpacing = 150;

  void create() override;
  void step() override;
  void destroyed() override;

 private:
  void placeFlags();
  std::array<qv::Ref<Translator_flag>, 3> flags;
};

// One flag of the language pop-up; pressing it switches to its language.
class Translator_flag : public qv::Entity {
 public:
  static constexpr double kScale = 1.5;

  std::string ISO_639;
  qv::Ref<Translator_Popup> popup;

  void create() override;
  void step() override;
  void draw(qv::Canvas&) override {}  // a GUI entity: nothing in the room
  void drawGui(qv::Canvas& canvas) override;
  // The country whose flag stands for a language: United States, Spain, Russia.
  static std::string countryOf(const std::string& code);
  // The language's name in itself ("Español"), the same in every language of the program.
  static std::string nameOf(const std::string& code);
  void choosePicture();
};

// Opens the language pop-up.
qv::Ref<Translator_Popup> Translator_openPopup();

}  // namespace qv::game
