#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::game {

// The tween clocks of one entity: numbers named by a suffix ("" is the main clock), each
// advanced by the curve functions below. A clock never set reads as 0. An entity keeps one
// of these as a member, so its clocks end with it and never touch another entity's.
class TweenClocks {
 public:
  double get(std::string_view suffix = "") const;
  void set(double value, std::string_view suffix = "");

 private:
  double& slot(std::string_view suffix);
  // Few clocks per entity: a flat list beats a map and allocates only on a new suffix.
  std::vector<std::pair<std::string, double>> clocks_;
};

inline constexpr double kTweenTurn = 6.2831;      // 2 pi cut to four decimals
inline constexpr double kTweenTwoTurns = 12.5663;  // 4 pi cut likewise

double Tweetline_get(const TweenClocks& clocks, std::string_view suffix = "");
void Tweetline_set(TweenClocks& clocks, double value, std::string_view suffix = "");
// Adds the step to the clock and returns the new value.
double Tweetline_main(TweenClocks& clocks, double step, std::string_view suffix = "");
// Wave: min + (max - min) * sin(t); the clock wraps by one turn.
double Tweetline_sin(TweenClocks& clocks, double step, std::string_view suffix = "",
                     double min = 0, double max = 1);
// Ramp: t itself; the clock restarts at min past max (and at max below min).
double Tweetline_lineal(TweenClocks& clocks, double step, std::string_view suffix = "",
                        double min = 0, double max = 1);
// Ease: the clock moves `factor` of the way to `target`; returns the new clock.
double Tweetline_dif(TweenClocks& clocks, double target, double factor,
                     std::string_view suffix = "");
// Pulse: rests at min for one turn, then two hops of abs(sin) over the second turn.
double Tweetline_nullnulljumpjump(TweenClocks& clocks, double step, std::string_view suffix = "",
                                  double min = 0, double max = 1);

}  // namespace qv::game
