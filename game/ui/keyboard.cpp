/*
 * Turns typed input into edits of the entry's text and tells the owner through callbacks. The
 * desktop path applies keys and the typed buffer directly, then empties the buffer. The phone path
 * works out edits by comparing the buffer with the one it saw a step earlier. Either way the entry
 * ends by destroying the entity, and destroyed() runs the finish callback, so removal by the owner
 * takes the same route.
 */
#include "game/ui/keyboard.h"

#include "engine/core/game.h"
#include "engine/sys/system.h"
#include "game/ui/text_edit.h"

namespace qv::game {

void keyboard::create() {
  setTimer(kGraceTimer, kGraceFrames);
  platform = platformName();
  systemKeyboard = platform == "android" || platform == "ios";
  // Whatever was typed before the entry opened is not part of it.
  game().input().typedText().clear();
  if (systemKeyboard) {
    game().canvas().setTextInput(true);
    systemKeyboardShown = true;
  }
}

void keyboard::step() {
  if (systemKeyboard) {
    stepSystem();
  } else {
    stepDesktop();
  }
}

void keyboard::stepDesktop() {
  Input& input = game().input();
  std::string& buffer = input.typedText();
  if (input.keysPressed().empty() && buffer.empty()) return;
  // Deletions come before the new characters: with "ab" in the entry, a Backspace and a "c" in the
  // same frame give "ac".
  for (int key : input.keysPressed())
    if (key == keys::Backspace) utf8PopBack(text);
  text += buffer;
  buffer.clear();
  changeStep();
  if (input.keyPressed(keys::Enter)) finishEntry();
}

// Compares with the values of the previous step, so stepSystem must call it before it stores the
// new ones. On Android the sign is a changed last character while key and buffer stay the same;
// elsewhere it is the line feed key.
bool keyboard::systemDoneKey(const std::string& buffer) const {
  const Input& input = game().input();
  if (platform == "android")
    return input.lastKey() == previousLastKey && input.lastChar() != previousLastChar &&
           buffer == previousBuffer;
  return input.lastKey() == kLineFeed;
}

void keyboard::stepSystem() {
  if (!systemKeyboardShown && !timerActive(kGraceTimer)) {
    finishEntry();
    return;
  }
  Input& input = game().input();
  // This path leaves the buffer uncleared, since its length against the previous step tells typing
  // from deleting.
  const std::string& raw = input.typedText();
  std::string stripped = raw;
  eraseFirst(stripped, '\n');
  eraseFirst(stripped, '\r');
  if (!raw.empty() && typedOnce && systemDoneKey(stripped)) {
    finishEntry();
    return;
  }
  if (input.lastKey() != kLineFeed && raw.size() != previousBuffer.size()) {
    if (raw.size() > previousBuffer.size()) {
      text += input.lastChar();
      typedOnce = true;
    } else {
      utf8PopBack(text);
    }
    changeStep();
  }
  previousBuffer = raw;
  previousLastKey = input.lastKey();
  previousLastChar = input.lastChar();
}

void keyboard::changeStep() {
  eraseFirst(text, '\n');
  eraseFirst(text, '\r');
  change.run();
}

void keyboard::destroyed() {
  // The flag goes up before the callback runs, so an owner that removes the keyboard again from
  // inside it cannot set off a second finish.
  if (!finishRun) {
    finishRun = true;
    finish.run();
  }
  if (systemKeyboard) {
    game().canvas().setTextInput(false);
    systemKeyboardShown = false;
  }
}

}  // namespace qv::game
