/*
 * Finds the house each placement falls in and draws a square house grid with its cusps, birth data
 * and labels. Cusps are worked out first, placement_house turns a longitude into a house number,
 * and HouseBoxes::place puts the label into that house's box. HouseBoxes keeps its own record of
 * used slots and overflow rows and never reads the screen, so clearing or redrawing the screen
 * must go together with clear or blank_overflow.
 */
#include "housegrid/house_grid.h"

#include "lib/picture.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor {

namespace {

// Code-page-437 double-line characters.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA';
constexpr char kTeeDown = '\xCB', kTeeUp = '\xCA', kTeeRight = '\xCC', kTeeLeft = '\xB9',
               kCross = '\xCE';

// Four boxes and five verticals make 4 * 13 + 5 = 57, the grid's width. The centre spans two boxes
// and the line between them: 13 + 1 + 13 = 27.
constexpr int kBoxWidth = 13, kCentreWidth = 27;

std::string run(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Four boxes of 13 joined by the given junctions, between the two ends.
std::string four_boxes(char left, char fill, char first, char middle, char third, char right) {
  return left + run(fill, kBoxWidth) + first + run(fill, kBoxWidth) + middle +
         run(fill, kBoxWidth) + third + run(fill, kBoxWidth) + right;
}

std::array<std::string, kGridLines> build_grid_lines() {
  const std::string top =
      four_boxes(kTopLeft, kHorizontal, kTeeDown, kTeeDown, kTeeDown, kTopRight);
  const std::string row_of_boxes =
      four_boxes(kVertical, ' ', kVertical, kVertical, kVertical, kVertical);
  const std::string upper_border =
      four_boxes(kTeeRight, kHorizontal, kCross, kTeeUp, kCross, kTeeLeft);
  const std::string side_boxes = kVertical + run(' ', kBoxWidth) + kVertical +
                                 run(' ', kCentreWidth) + kVertical + run(' ', kBoxWidth) +
                                 kVertical;
  const std::string middle = kTeeRight + run(kHorizontal, kBoxWidth) + kTeeLeft +
                             run(' ', kCentreWidth) + kTeeRight + run(kHorizontal, kBoxWidth) +
                             kTeeLeft;
  const std::string lower_border =
      four_boxes(kTeeRight, kHorizontal, kCross, kTeeDown, kCross, kTeeLeft);
  const std::string bottom =
      four_boxes(kBottomLeft, kHorizontal, kTeeUp, kTeeUp, kTeeUp, kBottomRight);

  std::array<std::string, kGridLines> lines;
  lines[0] = top;
  // Borders stand at every fifth line, leaving four rows a box, which matches the four labels in
  // each column of kHouseSlotTable.
  for (int i = 1; i <= 4; ++i) lines[i] = row_of_boxes;
  lines[5] = upper_border;
  for (int i = 6; i <= 9; ++i) lines[i] = side_boxes;
  lines[10] = middle;
  for (int i = 11; i <= 14; ++i) lines[i] = side_boxes;
  lines[15] = lower_border;
  for (int i = 16; i <= 19; ++i) lines[i] = row_of_boxes;
  lines[20] = bottom;
  return lines;
}

}  // namespace

void complete_opposite_cusps(HouseCusps& cusps) {
  // A first cusp of 190 gives 370, so cusp 7 is 10. Cusps 1 to 6 must be filled in before the
  // call.
  for (int i = 1; i <= 6; ++i) cusps[i + 6] = reduce360(cusps[i] + 180.0f);
}

HouseCusps chart_cusps(const ChartRecord& chart) {
  HouseCusps cusps{};
  for (int i = 1; i <= 6; ++i) cusps[i] = chart.Placement[24 + i];
  complete_opposite_cusps(cusps);
  return cusps;
}

bool has_all_house_cusps(const ChartRecord& chart) {
  for (int i = 1; i <= 6; ++i) {
    // A single absent cusp is enough to fail, since its 0 would be taken for a real cusp by
    // house_search.
    if (!(chart.Placement[24 + i] > 0)) return false;
  }
  return true;
}

HouseCusps equal_house_cusps(float first) {
  HouseCusps cusps{};
  cusps[1] = reduce360(first);
  // Each cusp builds on the one before and is reduced at once: from 350 the next is 20, then 50.
  for (int i = 2; i <= 6; ++i) cusps[i] = reduce360(cusps[i - 1] + 30.0f);
  complete_opposite_cusps(cusps);
  return cusps;
}

int house_search(const HouseCusps& cusps, float longitude) {
  auto next = [](int j) { return j == kHouseCount ? 1 : j + 1; };
  for (int j = 1; j <= kHouseCount; ++j) {
    const float from = cusps[j], to = cusps[next(j)];
    // Only intervals that do not cross 0 degrees are tested here. With cusps at 350 and 20, a
    // longitude of 355 or 10 matches no house in this pass and is left to the next one.
    if (from <= to && from <= longitude && longitude <= to) return j;
  }
  for (int j = 1; j <= kHouseCount; ++j) {
    // The longitude itself is not looked at: having missed the other intervals, it belongs to the
    // one where the cusps step down, such as 350 to 20.
    if (cusps[next(j)] < cusps[j]) return j;
  }
  return 0;
}

int placement_house(const HouseCusps& cusps, const ChartRecord& chart, int placement) {
  if (!is_placed_point(placement)) return 0;
  const float longitude = chart.Placement[placement];
  if (longitude == 0) return 0;
  return house_search(cusps, longitude);
}

PlacementHouses placement_houses(const HouseCusps& cusps, const ChartRecord& chart) {
  PlacementHouses houses{};
  for (int p = 1; p <= kPlacementCount; ++p) houses[p] = placement_house(cusps, chart, p);
  return houses;
}

const std::array<std::string, kGridLines>& house_grid_lines() {
  // Built on the first call and kept, so the returned reference stays valid and later drawings
  // reuse the lines.
  static const std::array<std::string, kGridLines> lines = build_grid_lines();
  return lines;
}

void draw_house_grid(int attribute) {
  const auto& lines = house_grid_lines();
  for (int i = 0; i < kGridLines; ++i) FASTPRT(lines[i], kGridTop + i, kGridLeft, attribute);
}

void draw_cusp_column(const HouseCusps& cusps, int attribute) {
  FASTPRT("Cusps", 2, 67, attribute);
  for (int i = 1; i <= 6; ++i) {
    FASTPRT(print_using("#: ", {i}) + sign_of(cusps[i]), i + 3, 65, attribute);
  }
}

int draw_birth_data(const ChartRecord& chart, bool with_time, int attribute) {
  int row = kBirthDataFirstRow;
  // Each call moves one row down, so leaving out the time closes the gap. The returned row is 16
  // with the time and 15 without it.
  auto line = [&](const std::string& text) { FASTPRT(text, row++, kBirthDataColumn, attribute); };
  line(print_using("Day:       ##", {chart.Day}));
  line(print_using("Month:     ##", {chart.Month}));
  line(print_using("Year:   ####,", {chart.Year}));
  if (with_time) line(print_using("Time: ##.####", {chart.Time}));
  line(print_using("Long: ####.##", {chart.Longitude}));
  line(print_using("Lati:  ###.##", {chart.Latitude}));
  line(print_using("Zone:   ##.##", {chart.Zone}));
  line(print_using("Hous: \\             \\", {chart.HouseSystem}));
  return row;
}

// Resets the bookkeeping only; labels already on the screen stay there.
void HouseBoxes::clear() {
  slot_owner_ = {};
  overflow_count_ = 0;
}

int HouseBoxes::overflow_rows() const {
  return std::min(overflow_count_, kOverflowLastRow - kOverflowFirstRow + 1);
}

int HouseBoxes::place(int house, int placement, int attribute) {
  // House 0, the answer for a point that is not placed, ends here with nothing written or counted.
  if (house < 1 || house > kHouseCount) return 0;
  for (int slot = 1; slot <= kSlotsPerBox; ++slot) {
    if (slot_owner_[house][slot] != 0) continue;
    slot_owner_[house][slot] = placement;
    // Slot 6 of house 1, for example, is row 14, column 10: the second label of the second column.
    const SlotPosition at = kHouseSlotTable[house][slot];
    FASTPRT(print_using("\\ \\", {kPlacementNames[placement]}), at.row, at.column, attribute);
    return slot;
  }
  const int row = kOverflowFirstRow + overflow_count_;
  ++overflow_count_;
  // Twelve rows fit, 11 to 22. A thirteenth overflow would fall on row 23, so it is counted but
  // not written.
  if (row <= kOverflowLastRow) {
    FASTPRT(print_using("Hse ##: \\ \\", {house, kPlacementNames[placement]}), row, kOverflowColumn,
            attribute);
  }
  return 0;
}

void HouseBoxes::blank_overflow(int attribute, int extra) {
  // Three listed rows and an extra of 2 blank rows 11 to 15. With no overflow and no extra the
  // last row is 10, so the loop does nothing.
  const int last = std::min(kOverflowFirstRow + overflow_rows() - 1 + extra, kOverflowLastRow);
  const std::string blanks(kOverflowWidth, ' ');
  for (int row = kOverflowFirstRow; row <= last; ++row) {
    FASTPRT(blanks, row, kOverflowColumn, attribute);
  }
  // Reset only after the rows were worked out from it. The box slots stay taken; clear frees them.
  overflow_count_ = 0;
}

void join_result_window_frame() {
  QPRINT("\xCC", 23, 1);
  QPRINT("\xB9", 23, 80);
}

}  // namespace quor
