// The shared house grid: slot positions, the drawn grid, cusps, the house
// search and the filling of the boxes with their overflow list.
#include "housegrid/house_grid.h"

#include <gtest/gtest.h>

#include <set>

#include "lib/window.h"
#include "tests/support/session.h"

namespace quor {
namespace {

using testing::Session;

// Ascending cusps from `first`, 30 degrees apart, as given (not reduced by
// the code under test).
HouseCusps cusps_of(std::initializer_list<float> twelve) {
  // Filling starts at index 1 because cusps are read by house number. The braces zero the array
  // first, so element 0 holds a defined value.
  HouseCusps cusps{};
  int i = 1;
  for (float c : twelve) cusps[i++] = c;
  return cusps;
}

// Pins where a box's twelve slots fall on the screen. Slots run down four rows, and then the next
// column starts four cells to the right.
TEST(HouseSlotTable, FirstSlotsAndColumnsOfFour) {
  struct Case {
    int house, slot, row, column;
  };
  // House 1 begins at row 13, column 6. Its slot 12 is three rows down and two columns of slots
  // over, so row 13 + 3 = 16 and column 6 + 2 * 4 = 14.
  const Case cases[] = {
      {1, 1, 13, 6},  {1, 4, 16, 6},  {1, 5, 13, 10}, {1, 12, 16, 14}, {2, 1, 18, 6},
      {3, 1, 18, 20}, {4, 1, 18, 34}, {5, 1, 18, 48}, {6, 1, 13, 48},  {7, 1, 8, 48},
      {8, 1, 3, 48},  {9, 1, 3, 34},  {10, 1, 3, 20}, {11, 1, 3, 6},   {12, 1, 8, 6},
      {12, 9, 8, 14}, {8, 12, 6, 56},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kHouseSlotTable[c.house][c.slot].row, c.row) << c.house << "/" << c.slot;
    EXPECT_EQ(kHouseSlotTable[c.house][c.slot].column, c.column) << c.house << "/" << c.slot;
  }
}

// Every slot's three cells lie on blanks of the grid, inside one box, and no
// two slots overlap.
TEST(HouseSlotTable, SlotsLieInsideTheBoxesOfTheGrid) {
  const auto& lines = house_grid_lines();
  std::set<std::pair<int, int>> cells;
  for (int house = 1; house <= kHouseCount; ++house) {
    for (int slot = 1; slot <= kSlotsPerBox; ++slot) {
      const SlotPosition at = kHouseSlotTable[house][slot];
      for (int i = 0; i < 3; ++i) {
        // The slot table holds screen positions, while the grid lines are indexed from zero, so
        // the grid's origin is subtracted before looking up a character.
        const int line = at.row - kGridTop, column = at.column + i - kGridLeft;
        // These two stop the test instead of only reporting, because `line` indexes the grid on
        // the next statement.
        ASSERT_GE(line, 0);
        ASSERT_LT(line, kGridLines);
        EXPECT_EQ(lines[line][column], ' ') << "house " << house << " slot " << slot;
        // The insert reports false when the cell is already in the set, which is how an overlap
        // between two slots shows up.
        EXPECT_TRUE(cells.insert({at.row, at.column + i}).second);
      }
    }
  }
}

// The expected lines are built here from code page 437 bytes, apart from the code under test. A
// line is five verticals or junctions plus four runs of 13, which makes 57 characters.
TEST(HouseGrid, TwentyOneLinesOfDoubleLineCharacters) {
  const auto& lines = house_grid_lines();
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 57u);
  // The open middle spans two boxes and the border missing between them, 13 + 1 + 13 = 27 blanks.
  const std::string h13(13, '\xCD'), b13(13, ' '), b27(27, ' ');
  const std::string box_row = "\xBA" + b13 + "\xBA" + b13 + "\xBA" + b13 + "\xBA" + b13 + "\xBA";
  const std::string side = "\xBA" + b13 + "\xBA" + b27 + "\xBA" + b13 + "\xBA";
  EXPECT_EQ(lines[0], "\xC9" + h13 + "\xCB" + h13 + "\xCB" + h13 + "\xCB" + h13 + "\xBB");
  for (int n : {2, 3, 4, 5, 17, 18, 19, 20}) EXPECT_EQ(lines[n - 1], box_row) << n;
  EXPECT_EQ(lines[5], "\xCC" + h13 + "\xCE" + h13 + "\xCA" + h13 + "\xCE" + h13 + "\xB9");
  for (int n : {7, 8, 9, 10, 12, 13, 14, 15}) EXPECT_EQ(lines[n - 1], side) << n;
  EXPECT_EQ(lines[10], "\xCC" + h13 + "\xB9" + b27 + "\xCC" + h13 + "\xB9");
  EXPECT_EQ(lines[15], "\xCC" + h13 + "\xCE" + h13 + "\xCB" + h13 + "\xCE" + h13 + "\xB9");
  EXPECT_EQ(lines[20], "\xC8" + h13 + "\xCA" + h13 + "\xCA" + h13 + "\xCA" + h13 + "\xBC");
}

TEST(HouseGrid, DrawnFromRowTwoColumnFourInTheAttribute) {
  Session session;
  draw_house_grid(attribute_of(11, 1));
  EXPECT_EQ(session.text(2, 4, 57), house_grid_lines()[0]);
  EXPECT_EQ(session.text(22, 4, 57), house_grid_lines()[20]);
  // Column 60 is the grid's last, 4 + 57 - 1. Colour 11 on background 1 gives 1 * 16 + 11 = 0x1B.
  // The blanks checked at columns 3 and 61 show that nothing is drawn outside the grid.
  EXPECT_EQ(session.attribute(12, 60), 0x1B);
  EXPECT_EQ(session.text(2, 3, 1), " ");
  EXPECT_EQ(session.text(2, 61, 1), " ");
}

TEST(HouseCusps, OppositesAreHalfATurnOnReduced) {
  ChartRecord chart = blank_chart();
  const float six[] = {200.5f, 230.25f, 260, 290, 320, 359.5f};
  // Placements 25 to 30 supply the cusps of houses 1 to 6. Houses 7 to 12 are derived from them:
  // 200.5 + 180 = 380.5, which reduces to 20.5 for house 7.
  for (int i = 0; i < 6; ++i) chart.Placement[25 + i] = six[i];
  const HouseCusps cusps = chart_cusps(chart);
  const float expected[] = {200.5f, 230.25f, 260, 290, 320, 359.5f,
                            20.5f,  50.25f,  80,  110, 140, 179.5f};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(cusps[i + 1], expected[i]) << i + 1;
}

TEST(HouseCusps, EqualHousesFromAFirstCusp) {
  const HouseCusps from_aries = equal_house_cusps(0.001f);
  EXPECT_FLOAT_EQ(from_aries[1], 0.001f);
  EXPECT_FLOAT_EQ(from_aries[2], 30.001f);
  EXPECT_FLOAT_EQ(from_aries[7], 180.001f);
  EXPECT_FLOAT_EQ(from_aries[12], 330.001f);
  // A late first cusp makes the sequence pass 360 at once: 350 + 30 = 380, expected as 20.
  const HouseCusps late = equal_house_cusps(350);
  const float expected[] = {350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(late[i + 1], expected[i]) << i + 1;
}

// The expected houses treat an interval as closed at both ends, with the lower house winning a
// shared cusp. The house that spans 0 degrees yields to an ordinary interval: with cusps 340, 10
// and 40 for houses 9 to 11, longitude 10 belongs to house 10, not 9.
TEST(HouseSearch, CuspsIntervalsAndTheHouseHoldingZero) {
  // Cusps 100, 130, ... 340, 10, 40, 70: house 9 holds 0 degrees.
  const HouseCusps shifted = cusps_of({100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70});
  // Cusps 0, 30, ... 330: house 12 holds 0 degrees.
  const HouseCusps from_zero = cusps_of({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
  // Unequal cusps.
  const HouseCusps unequal = cusps_of({355, 20, 48, 80, 115, 150, 175, 200, 228, 260, 295, 330});
  struct Case {
    const char* what;
    // A reference, so the cusp tables must be declared before the cases and outlive them.
    const HouseCusps& cusps;
    float longitude;
    int house;
  };
  const Case cases[] = {
      {"inside house 1", shifted, 115, 1},
      {"on the cusp between 1 and 2: the lower", shifted, 130, 1},
      {"on cusp 1 itself", shifted, 100, 1},
      {"on the cusp between 8 and 9: house 8", shifted, 340, 8},
      {"between the last cusp and 360", shifted, 350, 9},
      {"between 0 and the first cusp after it", shifted, 5, 9},
      {"on the cusp after 0 degrees: the house tested first", shifted, 10, 10},
      {"inside house 12", shifted, 80, 12},
      {"just below 360", from_zero, 359.9f, 12},
      {"on cusp 12", from_zero, 330, 11},
      {"zero itself is in house 1", from_zero, 0, 1},
      {"a negative longitude: the house holding 0", from_zero, -5, 12},
      {"unequal, house 1 across 0", unequal, 10, 1},
      {"unequal, before 0", unequal, 356, 1},
      {"unequal, house 6", unequal, 160, 6},
      {"unequal, on the cusp of 10", unequal, 260, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(house_search(c.cusps, c.longitude), c.house) << c.what;
}

// With equal cusps an interval shrinks to a single point and no house spans 0 degrees. A longitude
// off that point therefore matches nothing, and 0 is the answer for "no house".
TEST(HouseSearch, AllCuspsEqualGiveNoHouse) {
  HouseCusps equal{};
  for (int i = 1; i <= 12; ++i) equal[i] = 42;
  EXPECT_EQ(house_search(equal, 42), 1);  // inside the one closed interval
  EXPECT_EQ(house_search(equal, 100), 0);
  EXPECT_EQ(house_search(HouseCusps{}, 10), 0);
}

TEST(PlacementHouse, OnlyBodiesAndTheVertexAreEverPlaced) {
  ChartRecord chart = blank_chart();
  // Longitude 15 lies in house 1 for the cusps used below, so a 0 in the result can only come from
  // a placement being skipped.
  for (int p = 1; p <= kPlacementCount; ++p) chart.Placement[p] = 15;
  chart.Placement[2] = 0;    // absent
  chart.Placement[3] = -10;  // searched like any other
  const HouseCusps cusps = equal_house_cusps(0.001f);
  const PlacementHouses houses = placement_houses(cusps, chart);
  for (int p = 1; p <= kPlacementCount; ++p) {
    int expected = 1;
    // Placement 2 is skipped for its zero longitude, the others for their index, although they
    // hold 15 too. Index 31, the Vertex, is still searched.
    if (p == 2 || (p >= 25 && p <= 30) || p == 32) expected = 0;
    // -10 is not reduced to 350 first; it lies below the first cusp and so falls to the house that
    // spans 0 degrees.
    if (p == 3) expected = 12;
    EXPECT_EQ(houses[p], expected) << kPlacementNames[p];
  }
}

TEST(HouseBoxes, TwelveFillTheBoxAndTheRestAreListed) {
  Session session;
  HouseBoxes boxes;
  boxes.clear();
  const int attribute = attribute_of(11, 1);
  for (int p = 1; p <= 14; ++p) {
    const int slot = boxes.place(12, p, attribute);
    // `place` returns the slot taken, or 0 when the box was full and the placement went to the
    // list instead.
    EXPECT_EQ(slot, p <= 12 ? p : 0);
  }
  // Slots fill downwards, so a screen row shows every fourth placement: 1, 5 and 9 on row 8.
  // Placements 13 and 14 go to the list, which starts at row 11, column 65.
  EXPECT_EQ(session.text(8, 6, 11), "Sun Jup Plu");
  EXPECT_EQ(session.text(9, 6, 11), "Mer Sat Moo");
  EXPECT_EQ(session.text(11, 6, 11), "Mar Nep Jun");
  EXPECT_EQ(session.text(11, 65, 11), "Hse 12: Cer");
  EXPECT_EQ(session.text(12, 65, 11), "Hse 12: Pal");
  EXPECT_EQ(session.attribute(12, 65), attribute);
  EXPECT_EQ(boxes.slot_owner()[12][12], 12);
  EXPECT_EQ(boxes.overflow_count(), 2);
}

// A crowded box: the thirteenth placement listed (the Vertex) finds the
// column full, and the list goes on in a second one, every entry shown.
TEST(HouseBoxes, AThirteenthListedPlacementOpensASecondColumn) {
  Session session;
  MAKEWIND(2, 2, 22, 79, 2, 15, 1, 0, 0, "");
  HouseBoxes boxes;
  boxes.clear();
  // Twelve go into the box and the other twelve fill list rows 11 to 22, still in the long "Hse
  // 12: " form.
  for (int p = 1; p <= 24; ++p) boxes.place(12, p, attribute_of(11, 1));
  EXPECT_EQ(session.text(22, 65, 11), "Hse 12: Pos");
  // The thirteenth listed entry makes the list change form. Dropping "Hse " cuts an entry to seven
  // characters, so two columns fit in 65 to 79, the second starting at 73.
  boxes.place(12, 31, attribute_of(14, 1));
  const char* const first_column[] = {"Cer", "Pal", "Ves", "Chi", "Cup", "Had",
                                      "Zeu", "Kro", "Apo", "Adm", "Vul", "Pos"};
  for (int row = 11; row <= 22; ++row) {
    EXPECT_EQ(session.text(row, 65, 8), std::string("12: ") + first_column[row - 11] + " ");
    // Rewriting the first column must keep the attribute its entries were placed with, not take
    // that of the new entry.
    EXPECT_EQ(session.attribute(row, 65), attribute_of(11, 1));
  }
  EXPECT_EQ(session.text(11, 73, 7), "12: Vtx");
  EXPECT_EQ(session.attribute(11, 73), attribute_of(14, 1));
  EXPECT_EQ(session.text(12, 73, 7), std::string(7, ' '));
  EXPECT_EQ(boxes.overflow_count(), 13);

  boxes.blank_overflow(attribute_of(15, 1), 1);
  for (int row = 11; row <= 22; ++row) EXPECT_EQ(session.text(row, 65, 15), std::string(15, ' '));
}

TEST(HouseBoxes, OverflowListStaysInsideTheWindowAndRestartsAfterBlanking) {
  Session session;
  MAKEWIND(2, 2, 22, 79, 2, 15, 1, 0, 0, "");
  // Kept before anything is listed, so that a write below row 22 would show as a difference in row
  // 23.
  const std::string bottom_edge = session.row(23);
  HouseBoxes boxes;
  boxes.clear();
  // 28 listed: two columns hold 24 of them.
  for (int n = 0; n < 40; ++n) boxes.place(5, 1 + n % 24, attribute_of(14, 1));
  EXPECT_EQ(session.text(22, 65, 15), " 5: Pos  5: Jun");  // the 24th placed, the 36th
  EXPECT_EQ(session.row(23), bottom_edge);
  // Counts screen rows in use, not entries: two full columns still occupy twelve rows.
  EXPECT_EQ(boxes.overflow_rows(), 12);

  boxes.blank_overflow(attribute_of(15, 1));
  for (int row = 11; row <= 22; ++row) EXPECT_EQ(session.text(row, 65, 15), std::string(15, ' '));
  EXPECT_EQ(session.row(23), bottom_edge);
  boxes.place(5, 31, attribute_of(14, 1));  // the box is still full
  // Blanking restarts the list at row 11 in the long form but frees no slot in the box, so this
  // placement is listed again.
  EXPECT_EQ(session.text(11, 65, 11), "Hse  5: Vtx");
}

TEST(HouseBoxes, BlankingOneRowMoreStopsAtTheWindow) {
  Session session;
  // Row 12 serves as a marker: it must survive a blanking that reaches row 11 only, and vanish
  // once one entry is listed and one extra row is asked for.
  FASTPRT("XXXXXXXXXXX", 12, 65, 0x1F);
  HouseBoxes boxes;
  boxes.clear();
  boxes.blank_overflow(attribute_of(15, 1), 1);  // nothing listed: row 11 only
  EXPECT_EQ(session.text(12, 65, 11), "XXXXXXXXXXX");
  boxes.place(1, 1, 0x1B);  // a free slot: not listed
  for (int p = 1; p <= 12; ++p) boxes.place(2, p, 0x1B);
  boxes.place(2, 13, 0x1B);
  boxes.blank_overflow(attribute_of(15, 1), 1);  // rows 11 and 12
  EXPECT_EQ(session.text(12, 65, 11), std::string(11, ' '));
}

}  // namespace
}  // namespace quor
