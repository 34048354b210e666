/*
 * Keeps a running count of presses in a protected file and answers from the count as it was before
 * the current press.
 */
#include "game/profile/online_press_count.h"

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/io/protected_file.h"

namespace qv::game {

bool OnlinePressCount_press(Game& game) {
  const std::string key = game.setting("file_key");
  const auto stored = loadProtected(game.files(), kOnlinePressCountFile, key);
  // Counting starts from 0 when the file gives no map.
  const double before = stored ? stored->number("count") : 0;
  KeyValueMap next;
  next.set("count", before + 1);
  if (!saveProtected(game.files(), kOnlinePressCountFile, next, key))
    logLine("profile", "the online button's press count could not be saved");
  // With 2 stored, the third press returns false; with 3 stored, the fourth returns true. A failed
  // save does not change the answer.
  return before >= kOnlinePressesWithoutAd;
}

}  // namespace qv::game
