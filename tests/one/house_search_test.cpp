// The house search: cusps from a chart and the house of a longitude.
#include "housegrid/house_grid.h"

#include <gtest/gtest.h>

#include "chartview/chart_view.h"

namespace quor {
namespace {

// Starts from blank_chart() and overwrites Placement 25 to 30 only, so a test states cusps 1 to 6
// and the blank record supplies the rest. The index is offset by 25: first_six[0], the cusp of
// house 1, lands at Placement[25].
ChartRecord chart_with_cusps(std::array<float, 6> first_six) {
  ChartRecord chart = blank_chart();
  for (int i = 0; i < 6; ++i) chart.Placement[static_cast<std::size_t>(25 + i)] = first_six[i];
  return chart;
}

TEST(HouseCusps, SevenToTwelveLieOppositeOneToSix) {
  const HouseCusps cusps = chart_cusps(chart_with_cusps({100, 130, 160, 190, 220, 250}));
  // Slot 0 is filler, so that indices equal house numbers. Houses 7 to 12 are the first six plus
  // 180, brought below 360: house 10 is 190 + 180 = 370, hence 10.
  const float expected[13] = {0, 100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70};
  for (int house = 1; house <= 12; ++house) EXPECT_FLOAT_EQ(cusps[house], expected[house]) << house;
  // An Ascendant of 180 puts the Descendant at 0, not 360.
  EXPECT_EQ(chart_cusps(chart_with_cusps({180, 210, 240, 270, 300, 330}))[7], 0.0f);
}

TEST(HouseCusps, AChartCastWithoutHousesHasNone) {
  EXPECT_FALSE(has_house_cusps(chart_with_cusps({0, 0, 0, 0, 0, 0})));
  EXPECT_FALSE(has_house_cusps(chart_with_cusps({-1, 0, -30, 0, 0, 0})));
  // One cusp above zero is enough here, even the last; zero and negative values do not count.
  EXPECT_TRUE(has_house_cusps(chart_with_cusps({0, 0, 0, 0, 0, 0.5f})));
  EXPECT_TRUE(has_house_cusps(chart_with_cusps({100, 130, 160, 190, 220, 250})));
}

// Houses are found only among six cusps that are all present.
TEST(HouseCusps, HousesNeedEverySixCusps) {
  EXPECT_TRUE(has_all_house_cusps(chart_with_cusps({100, 130, 160, 190, 220, 250})));
  EXPECT_FALSE(has_all_house_cusps(chart_with_cusps({100, 0, 0, 0, 0, 0})));
  // A negative cusp counts as missing, even with five good ones around it.
  EXPECT_FALSE(has_all_house_cusps(chart_with_cusps({100, 130, 160, -1, 220, 250})));
  EXPECT_FALSE(has_all_house_cusps(chart_with_cusps({0, 0, 0, 0, 0, 0})));
}

TEST(HouseSearch, LongitudesFallInTheHousesTheirCuspsBound) {
  // House 9 runs from 340 through 0 to 10.
  const HouseCusps cusps = chart_cusps(chart_with_cusps({100, 130, 160, 190, 220, 250}));
  struct Case {
    float longitude;
    int house;
    const char* why;
  };
  // Both ends of a house match, and the lower-numbered house wins a shared cusp. House 9, which
  // runs across 0, claims neither of its ends: 340 goes to 8 and 10 goes to 10.
  const Case cases[] = {
      {115, 1, "inside house 1"},
      {290, 7, "inside house 7"},
      {130, 1, "on the cusp of 2: the house tested first"},
      {40, 10, "on the cusp of 11: the house tested first"},
      {100, 1, "on the Ascendant, which also ends house 12"},
      {340, 8, "on the cusp of 9, which holds 0 degrees"},
      {10, 10, "on the cusp of 10, just past 0 degrees"},
      {350, 9, "between the last cusp and 360"},
      {5, 9, "between 0 and the first cusp"},
      {359.99f, 9, "just below 360"},
      {-5, 9, "a negative value is searched like any other"},
  };
  for (const Case& c : cases) EXPECT_EQ(house_search(cusps, c.longitude), c.house) << c.why;
}

// With equal cusps no house has any width, so only exactly 50 matches, and house 1 is tested
// first. A result of 0 means that no house was found.
TEST(HouseSearch, CuspsAllEqualPlaceNothingOffThem) {
  HouseCusps equal{};
  equal.fill(50);
  EXPECT_EQ(house_search(equal, 100), 0);
  EXPECT_EQ(house_search(equal, 49.5f), 0);
  EXPECT_EQ(house_search(equal, 50), 1);
}

TEST(HouseSearch, OnlyBodiesAndTheVertexArePlaced) {
  for (int k = 1; k <= 24; ++k) EXPECT_TRUE(is_placed_point(k)) << k;
  // 25 to 30 are the indices that hold the cusps, which are not themselves placed in houses.
  for (int k : {0, 25, 26, 30, 32, 33}) EXPECT_FALSE(is_placed_point(k)) << k;
  EXPECT_TRUE(is_placed_point(31));
}

}  // namespace
}  // namespace quor
