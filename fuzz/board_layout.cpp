// The layout of any record the reader accepts, on table areas of any size: every tile of the record
// is placed once, at a finite position, and the taps that swing a tile's arm keep them so.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/rules_checks.h"
#include "game/rules/board_json.h"
#include "game/table/board_layout.h"

using namespace qv::rules;
using namespace qv::table;

namespace {

// Turns one fuzz input into a table area, a list of taps and a record text, lays the record out
// and checks the result. The checks gather the tiles' bits in a mask, so a repeated tile shows at
// once and a missing or foreign one when the mask is compared at the end. They run after the
// layout and again after each applied tap, against the record the layout itself carries.
void checkLaidOut(const LaidOutBoard& laid, const Board& record) {
  FUZZ_CHECK(laid.count == Board_tileCount(record), "the layout placed another number of tiles than the record holds");
  FUZZ_CHECK(laid.startMarker == record.empty(), "the start marker does not follow the empty record");
  std::uint32_t placed = 0;
  for (const BoardTile& tile : laid) {
    FUZZ_CHECK(std::isfinite(tile.x) && std::isfinite(tile.y), "a tile lies at no finite position");
    FUZZ_CHECK((placed & tile.dominoe.bit()) == 0, "a tile is placed twice");
    placed |= tile.dominoe.bit();
    FUZZ_CHECK(tile.owner >= -1 && tile.owner < laid.count, "a tile's owner is out of the board");
    FUZZ_CHECK(tile.child >= -1 && tile.child < laid.count, "a tile's child is out of the board");
  }
  FUZZ_CHECK(placed == record.tiles, "the placed tiles are not the record's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool spinner4 = input.ConsumeBool();
  LayoutArea area;
  area.tileWidth = input.ConsumeFloatingPointInRange(8.0, 400.0);
  area.centreX = input.ConsumeFloatingPointInRange(-4000.0, 4000.0);
  area.centreY = input.ConsumeFloatingPointInRange(-4000.0, 4000.0);
  // Taking away and adding distances of zero or more keeps bboxLeft <= centreX <= bboxRight: a
  // centre of 100 with distances 30 and 50 gives 70 and 150.
  area.bboxLeft = area.centreX - input.ConsumeFloatingPointInRange(0.0, 4000.0);
  area.bboxRight = area.centreX + input.ConsumeFloatingPointInRange(0.0, 4000.0);
  const int taps = input.ConsumeIntegralInRange(0, 4);
  std::string taps_at;
  for (int i = 0; i < taps; ++i) taps_at += static_cast<char>(input.ConsumeIntegralInRange(0, kTileCount - 1));
  const auto record = Board_fromText(input.ConsumeRemainingBytesAsString());
  if (!record) return 0;

  LaidOutBoard laid = Dominoes_toGame(record.value(), spinner4, area);
  // The checks below compare with laid.record, so its tiles are first tied to those of the record
  // that was read.
  FUZZ_CHECK(qv::fuzz::Fuzz_tilesOfLines(laid.record) == record->tiles, "the laid-out record holds other tiles");
  checkLaidOut(laid, laid.record);
  for (char at : taps_at) {
    // Taps are chosen before the number of tiles is known: with 5 tiles placed, a tap at 5 or
    // above is skipped.
    if (at >= laid.count) continue;
    Dominoes_children_girate(laid, at);
    checkLaidOut(laid, laid.record);
  }
  return 0;
}
