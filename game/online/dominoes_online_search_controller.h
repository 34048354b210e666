#pragma once
// The Online screen's room list: the plain search controller's requests and locking, its rooms
// shown as entries of a vertical scroll list that runs from under the search row down to the
// bottom of the visible area.

#include <vector>

#include "engine/core/ref.h"
#include "game/online/online_rooms_search.h"

namespace qv::game {

class Dominoes_Online_match_holder;
class Scroll;
class Scroll_parent;

class Dominoes_Online_search_controller : public OnlineRooms_search_controller {
 public:
  // The list starts this far below the controller, which is its top-left corner.
  static constexpr double kListTop = 120;

  qv::Ref<Scroll> scroll;

  void create() override;
  void timer(int slot) override;
  void signal(int number) override;
  void step() override;
  void draw(qv::Canvas& canvas) override;

  // The entries shown now, in the order of the list.
  std::vector<Dominoes_Online_match_holder*> entries() const;

 protected:
  void listRooms(const std::string& body) override;

 private:
  // Slot 0 is the plain controller's retry timer.
  static constexpr int kScrollTimer = 1;

  void makeScroll();
  double listHeight() const;

  std::vector<qv::Ref<Scroll_parent>> entries_;
  // A search asked for while one was out (a code typed meanwhile): it runs once that one is back.
  bool searchAgainAfterReply_ = false;
};

}  // namespace qv::game
