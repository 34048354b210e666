#pragma once

#include <functional>
#include <string>

namespace qv {

class Game;

// A screen: its design size (the room's width and height) and what it places at its start.
struct ScreenDef {
  std::string name;
  int width = 450;
  int height = 800;
  std::function<void(Game&)> build;
};

}  // namespace qv
