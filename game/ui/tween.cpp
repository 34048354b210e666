/*
 * Computes animation values from named clocks, each a number kept per suffix in the entity's own
 * TweenClocks. The curve functions read a clock, move it, store it back and return a value, so
 * every call counts as one step and two calls per frame run twice as fast. Curves given the same
 * suffix share one clock.
 */
#include "game/ui/tween.h"

#include <cmath>

namespace qv::game {

double TweenClocks::get(std::string_view suffix) const {
  for (const auto& [name, value] : clocks_)
    if (name == suffix) return value;
  return 0;
}

void TweenClocks::set(double value, std::string_view suffix) { slot(suffix) = value; }

// Finds the clock or appends it at 0. The reference lasts only until the next append, which may
// move the vector's elements.
double& TweenClocks::slot(std::string_view suffix) {
  for (auto& [name, value] : clocks_)
    if (name == suffix) return value;
  clocks_.emplace_back(std::string(suffix), 0.0);
  return clocks_.back().second;
}

double Tweetline_get(const TweenClocks& clocks, std::string_view suffix) {
  return clocks.get(suffix);
}

void Tweetline_set(TweenClocks& clocks, double value, std::string_view suffix) {
  clocks.set(value, suffix);
}

double Tweetline_main(TweenClocks& clocks, double step, std::string_view suffix) {
  double t = clocks.get(suffix) + step;
  clocks.set(t, suffix);
  return t;
}

double Tweetline_sin(TweenClocks& clocks, double step, std::string_view suffix, double min,
                     double max) {
  double t = Tweetline_main(clocks, step, suffix);
  // Subtracting the turn, not zeroing, keeps the overshoot, so the wave runs on smoothly.
  if (t > kTweenTurn) clocks.set(t - kTweenTurn, suffix);
  return min + (max - min) * std::sin(t);
}

double Tweetline_lineal(TweenClocks& clocks, double step, std::string_view suffix, double min,
                        double max) {
  double t = Tweetline_main(clocks, step, suffix);
  // The value past the bound is still returned; only the next call starts from the other end.
  if (t > max) {
    clocks.set(min, suffix);
  } else if (t < min) {
    clocks.set(max, suffix);
  }
  return t;
}

double Tweetline_dif(TweenClocks& clocks, double target, double factor,
                     std::string_view suffix) {
  double now = clocks.get(suffix);
  double next = now + (target - now) * factor;
  clocks.set(next, suffix);
  return next;
}

double Tweetline_nullnulljumpjump(TweenClocks& clocks, double step, std::string_view suffix,
                                  double min, double max) {
  double t = Tweetline_main(clocks, step, suffix);
  if (t < kTweenTurn) return min;
  if (t <= kTweenTwoTurns) return min + (max - min) * std::abs(std::sin(t));
  // Past two turns the overshoot carries over: 12.6 leaves 0.0337.
  clocks.set(t - kTweenTwoTurns, suffix);
  return min;
}

}  // namespace qv::game
