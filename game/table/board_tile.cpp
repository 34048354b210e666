#include "game/table/board_tile.h"

#include <algorithm>

namespace qv::table {

namespace {
// Slots run left, up, right, down: a quarter turn counterclockwise moves each side's content to the
// slot before it (left takes up's), clockwise to the slot after it.
template <class T>
void rotateSlotsCounterclockwise(std::array<T, 4>& slots) {
  std::rotate(slots.begin(), slots.begin() + 1, slots.end());
}
template <class T>
void rotateSlotsClockwise(std::array<T, 4>& slots) {
  std::rotate(slots.begin(), slots.begin() + 3, slots.end());
}
template <class T>
void swapOppositeSlots(std::array<T, 4>& slots) {
  std::swap(slots[kSlotLeft], slots[kSlotRight]);
  std::swap(slots[kSlotUp], slots[kSlotDown]);
}
}  // namespace

int Direction_wrap(int degrees) {
  const int d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

int Slot_ofDirection(int degrees) {
  switch (Direction_wrap(degrees)) {
    case 180:
      return kSlotLeft;
    case 90:
      return kSlotUp;
    case 270:
      return kSlotDown;
    default:
      return kSlotRight;
  }
}

void Dominoes_90plus(BoardTile& tile) {
  tile.angle += 90;
  if (tile.angle >= 360) tile.angle -= 360;
  tile.dir += 90;
  if (tile.dir >= 360) tile.dir -= 360;
  rotateSlotsCounterclockwise(tile.pips);
  rotateSlotsCounterclockwise(tile.distances);
}

void Dominoes_90less(BoardTile& tile) {
  tile.angle -= 90;
  if (tile.angle < 0) tile.angle += 360;
  tile.dir -= 90;
  if (tile.dir < 0) tile.dir += 360;
  rotateSlotsClockwise(tile.pips);
  rotateSlotsClockwise(tile.distances);
}

void Dominoes_180(BoardTile& tile) {
  tile.angle += 180;
  swapOppositeSlots(tile.pips);
  swapOppositeSlots(tile.distances);
}

}  // namespace qv::table
