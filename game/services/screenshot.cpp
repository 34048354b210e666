#include "game/services/screenshot.h"

#include <string>

#include "engine/core/game.h"
#include "engine/base/log.h"
#include "engine/io/data_folder.h"

namespace qv::game {

void Screenshot::create() {
  // One serves the whole run; a second one placed by a later screen bows out.
  if (game().world().count<Screenshot>() > 1) {
    destroy();
    return;
  }
  persistent = true;
}

void Screenshot::step() {
  if (game().input().keyPressed(kKey)) pending_ = true;
}

void Screenshot::beginStep() {
  // The frame in which P was pressed has been drawn, GUI layer included, by now.
  if (!pending_) return;
  pending_ = false;
  int& counter = game().service<ScreenshotCounter>().next;
  const std::string name = "Screenshoot_" + std::to_string(counter) + ".png";
  auto path = game().files().pathOf(name);
  if (path && game().canvas().saveScreenshot(path->string())) {
    ++counter;
    logLine("screenshot", "saved " + name);
  }
}

}  // namespace qv::game
