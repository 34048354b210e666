#pragma once

namespace qv {
class Game;
}

namespace qv::game {

inline constexpr const char* kOnlinePressCountFile = "file_online_press_count.dat";
// Presses of the online button that show no advertisement.
inline constexpr int kOnlinePressesWithoutAd = 3;

// Counts one press of the online button in its file, which keeps the count across restarts;
// returns whether this press shows an advertisement (the fourth and every later one).
bool OnlinePressCount_press(qv::Game& game);

}  // namespace qv::game
