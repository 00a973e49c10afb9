// The value checks of the birth-data forms: what each text takes, the
// zone typed as hours and minutes or named, and the moment and texts of
// checked birth data.
#include "calculation/birth_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/time_zone.h"

namespace quor::calculation {
namespace {

TEST(BirthDataTest, LocalTimeIsHoursMinutesAndSeconds) {
  struct Case {
    const char* text;
    int seconds;  // -1: refused
  };
  const Case cases[] = {
      {"9.15", 9 * 3600 + 15 * 60},
      {"9.1545", 9 * 3600 + 15 * 60 + 45},
      {"9.1", 9 * 3600 + 10 * 60},
      {"6.4015", 6 * 3600 + 40 * 60 + 15},
      {"9", 9 * 3600},
      {".30", 30 * 60},
      {"0", 0},
      {"0.00", 0},
      {"24", 86400},
      {"24.00", 86400},
      {"23.5959", 86399},
      {"24.0001", -1},
      {"25", -1},
      {"9.60", -1},
      {"9.1560", -1},
      {"9.15455", -1},
      {"-1", -1},
      {"", -1},
      {".", -1},
      {"9.15.", -1},
      {"9A", -1},
  };
  for (const Case& c : cases) {
    const auto seconds = clock_seconds(c.text);
    if (c.seconds < 0) {
      EXPECT_FALSE(seconds) << c.text;
    } else {
      ASSERT_TRUE(seconds) << c.text;
      EXPECT_EQ(*seconds, c.seconds) << c.text;
    }
  }
}

TEST(BirthDataTest, PlaceIsDegreesAndMinutes) {
  struct Case {
    const char* text;
    double limit;
    bool accepted;
    double degrees;
  };
  const Case cases[] = {
      {"51.30", 66.33, true, 51.5},
      {"-33.52", 66.33, true, -(33 + 52 / 60.0)},
      {"0.07", 180, true, 7 / 60.0},
      {"-2.20", 180, true, -(2 + 20 / 60.0)},
      {"51.3", 66.33, true, 51.5},  // the decimals are minutes: .3 is 30'
      {"51.305", 66.33, true, 51 + 30.5 / 60},
      {"60.10", 66.33, true, 60 + 10 / 60.0},  // Helsinki
      {"66.33", 66.33, true, 66.55},
      {"-66.33", 66.33, true, -66.55},
      {"66.34", 66.33, false, 0},
      {"67", 66.33, false, 0},
      {"180", 180, true, 180},
      {"-180.00", 180, true, -180},
      {"180.01", 180, false, 0},
      {"51.60", 66.33, false, 0},
      {"", 180, false, 0},
      {"-", 180, false, 0},
      {"1-2", 180, false, 0},
  };
  for (const Case& c : cases) {
    const auto degrees = degrees_minutes(c.text, c.limit);
    ASSERT_EQ(degrees.has_value(), c.accepted) << c.text;
    if (degrees) {
      EXPECT_NEAR(*degrees, c.degrees, 1e-12) << c.text;
    }
  }
}

TEST(BirthDataTest, LeapYearsOfTheGregorianCalendar) {
  EXPECT_EQ(days_in_month(1999, 2), 28);
  EXPECT_EQ(days_in_month(2000, 2), 29);
  EXPECT_EQ(days_in_month(1900, 2), 28);
  EXPECT_EQ(days_in_month(2004, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2001, 4), 30);
  EXPECT_EQ(days_in_month(2001, 12), 31);
}


TEST(BirthDataTest, MidnightAtTheStartOfADayIsTheDayBeforeAt24) {
  struct Case {
    int year, month, day;
    RecordDate stored;
  };
  const Case cases[] = {
      {1960, 1, 1, {1959, 12, 31, 24}}, {2000, 3, 1, {2000, 2, 29, 24}},
      {1999, 3, 1, {1999, 2, 28, 24}},  {1980, 5, 2, {1980, 5, 1, 24}},
      {1800, 1, 1, {1799, 12, 31, 24}},
  };
  for (const Case& c : cases) {
    BirthData data;
    data.year = c.year;
    data.month = c.month;
    data.day = c.day;
    data.clock = 0;
    const RecordDate stored = record_date(data);
    EXPECT_EQ(stored.year, c.stored.year);
    EXPECT_EQ(stored.month, c.stored.month);
    EXPECT_EQ(stored.day, c.stored.day);
    EXPECT_EQ(stored.hours, 24);
    // The moment is the same.
    BirthData as_stored = data;
    as_stored.year = stored.year;
    as_stored.month = stored.month;
    as_stored.day = stored.day;
    as_stored.clock = 86400;
    EXPECT_EQ(as_stored.greenwich_seconds(), data.greenwich_seconds());
  }
  BirthData later;
  later.year = 1965;
  later.month = 2;
  later.day = 14;
  later.clock = 9 * 3600 + 15 * 60 + 45;
  const RecordDate stored = record_date(later);
  EXPECT_EQ(stored.day, 14);
  EXPECT_DOUBLE_EQ(stored.hours, 9.2625);
}
}  // namespace
}  // namespace quor::calculation
