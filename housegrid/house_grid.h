// The square house grid shared by the synastry and significators programs:
// where each house box holds its labels, the cusps of a house chart, the
// house a placement falls in, and the boxes filled on the screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/chart_record.h"

namespace quor {

inline constexpr int kHouseCount = 12;
inline constexpr int kSlotsPerBox = 12;  // three columns of four labels

struct SlotPosition {
  int row = 0, column = 0;
};

// Slot 1 of each house box (index 0 unused). House 1 is the left box below
// the middle line; the houses follow counter-clockwise around the square.
inline constexpr SlotPosition kFirstSlotOfHouse[kHouseCount + 1] = {
    {0, 0},  {13, 6}, {18, 6}, {18, 20}, {18, 34}, {18, 48}, {13, 48},
    {8, 48}, {3, 48}, {3, 34}, {3, 20},  {3, 6},   {8, 6},
};

// Screen position of every slot, [house 1-12][slot 1-12]: slots 1-4 fill the
// first column of the box from the top, 5-8 the second, 9-12 the third, the
// columns four screen columns apart.
using HouseSlotTable = std::array<std::array<SlotPosition, kSlotsPerBox + 1>, kHouseCount + 1>;

constexpr HouseSlotTable make_house_slot_table() {
  HouseSlotTable table{};
  for (int house = 1; house <= kHouseCount; ++house) {
    for (int slot = 1; slot <= kSlotsPerBox; ++slot) {
      table[house][slot] = {kFirstSlotOfHouse[house].row + (slot - 1) % 4,
                            kFirstSlotOfHouse[house].column + 4 * ((slot - 1) / 4)};
    }
  }
  return table;
}
inline constexpr HouseSlotTable kHouseSlotTable = make_house_slot_table();

// Cusps 1 to 12 of the house chart being shown (index 0 unused); cusp i + 6
// is always cusp i + 180, reduced into 0 up to 360.
using HouseCusps = std::array<float, kHouseCount + 1>;

// Cusps 7 to 12 from the first six.
void complete_opposite_cusps(HouseCusps& cusps);
// The chart's own cusps: placements 25 to 30 and their opposites.
HouseCusps chart_cusps(const ChartRecord& chart);
// True when all six cusps 1 to 6 are present (above 0): only then can the
// house of a placement be found. A chart calculated with its cusps
// switched off holds the Ascendant alone.
bool has_all_house_cusps(const ChartRecord& chart);
// Equal houses: cusp 1 at `first`, each next one 30 degrees further.
HouseCusps equal_house_cusps(float first);

// The house (1 to 12) a longitude falls in among the cusps: the first house
// whose interval from its cusp up to the next one holds it (both ends count,
// so a longitude on a cusp goes to the house tested first); failing that the
// house holding 0 degrees (the one whose cusp is above the next); 0 when
// neither exists (all cusps equal).
int house_search(const HouseCusps& cusps, float longitude);

// Only the bodies and the Vertex are placed into houses; the cusps and the
// Midheaven never are.
constexpr bool is_placed_point(int placement) {
  return (placement >= 1 && placement <= kBodyCount) || placement == 31;
}

// The house of placement p of the chart, 0 when it is not placed (a cusp,
// the Midheaven, or a stored 0, which means absent).
int placement_house(const HouseCusps& cusps, const ChartRecord& chart, int placement);

// House of every placement 1-32 of the chart (index 0 unused).
using PlacementHouses = std::array<int, kPlacementCount + 1>;
PlacementHouses placement_houses(const HouseCusps& cusps, const ChartRecord& chart);

// --- The grid on the screen ----------------------------------------------------

inline constexpr int kGridTop = 2, kGridLeft = 4, kGridLines = 21, kGridWidth = 57;

// The 21 lines of 57 CP437 double-line characters, rows 2-22 from column 4.
const std::array<std::string, kGridLines>& house_grid_lines();
void draw_house_grid(int attribute);

// "Cusps" at row 2, column 67 and "i: " with the sign notation of cusp i at
// row i + 3, column 65, for cusps 1 to 6.
void draw_cusp_column(const HouseCusps& cusps, int attribute);

// The birth data of the house chart in the centre of the grid, one line a
// row from row 8, column 22: day, month, year, the time when asked for,
// longitude, latitude, zone and house system. Returns the row below it.
inline constexpr int kBirthDataFirstRow = 8, kBirthDataColumn = 22;
int draw_birth_data(const ChartRecord& chart, bool with_time, int attribute);

// The labels of one display: which placement sits in each slot, and the
// overflow list at column 65 from row 11 for boxes that are full.
inline constexpr int kOverflowColumn = 65, kOverflowFirstRow = 11;
// The list stays inside the result window, above its bottom edge on row 23.
inline constexpr int kOverflowLastRow = 22;
inline constexpr int kOverflowWidth = 11;  // "Hse ##: \ \"

// For each house box and slot, 0 when free, else the placement written there.
using SlotOwner = std::array<std::array<int, kSlotsPerBox + 1>, kHouseCount + 1>;

class HouseBoxes {
 public:
  // The slots free and the overflow list empty.
  void clear();
  // Writes the abbreviation of the placement into the first free slot of the
  // house in the attribute, or lists it as "Hse hh: Abb" when the box is
  // full. A list that has reached the bottom of the window takes no more
  // (the placement is still counted as overflowing). Returns the slot used,
  // 0 when listed or left out.
  int place(int house, int placement, int attribute);
  // Blanks the rows the overflow list used (and `extra` rows below, never
  // past its last row) in the attribute; the next list starts at row 11.
  void blank_overflow(int attribute, int extra = 0);

  const SlotOwner& slot_owner() const { return slot_owner_; }
  int overflow_count() const { return overflow_count_; }
  int overflow_rows() const;  // rows of the list written on the screen

 private:
  SlotOwner slot_owner_{};
  int overflow_count_ = 0;
};

// The frame of a result window (rows 1-23) joined to the module frame below
// it with T-junctions at row 23, columns 1 and 80.
void join_result_window_frame();

}  // namespace quor
