// The value checks of the birth-data forms: what each text takes, the
// zone typed as hours and minutes or named, and the moment and texts of
// checked birth data.
#include "calculation/birth_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/time_zone.h"

namespace quor::calculation {
namespace {

// The digits after the point are read in pairs, minutes then seconds, and a lone digit is the tens
// of its pair: "9.1" is 9 h 10 min, not 9 h 1 min. Either side of the point may be missing, but
// not both. 24 is accepted only as the exact end of the day, 86400 s, so "24.0001" is refused.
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
      // An assertion rather than an expectation, because the next line dereferences the optional;
      // a failure here ends the test, leaving the later rows unchecked.
      ASSERT_TRUE(seconds) << c.text;
      EXPECT_EQ(*seconds, c.seconds) << c.text;
    }
  }
}

// The limit is in the typed form too: 66.33 means 66 degrees 33 minutes, or 66.55 degrees, so
// "66.33" passes and "66.34" does not. Digits past the second decimal are tenths of a minute, not
// seconds, so "51.305" is 51 degrees 30.5 minutes. The sign covers the minutes as well as the
// degrees.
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

// Century years are leap years only when 400 divides them: 2000 has 29 days in February, 1900 and
// 2100 have 28.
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
  // A time other than midnight keeps its own day, and the hours become a decimal fraction: 9 +
  // 15/60 + 45/3600 = 9.2625.
  BirthData later;
  later.year = 1965;
  later.month = 2;
  later.day = 14;
  later.clock = 9 * 3600 + 15 * 60 + 45;
  const RecordDate stored = record_date(later);
  EXPECT_EQ(stored.day, 14);
  EXPECT_DOUBLE_EQ(stored.hours, 9.2625);
}
// The zone as hours and minutes like the time, West positive.
TEST(BirthDataTest, ZoneIsHoursAndMinutes) {
  struct Case {
    const char* text;
    // A negative number cannot mark a refusal here, since zones East are negative.
    double hours;  // NAN: refused
  };
  const Case cases[] = {
      {"5.30", 5.5},  {"-5.30", -5.5}, {"+5.30", 5.5},   {"5.3", 5.5},
      {"-9.3", -9.5}, {"5", 5},        {"0", 0},         {"-0.0921", -(9 * 60 + 21) / 3600.0},
      {"14", 14},     {"-14.00", -14}, {"14.01", NAN},   {"15", NAN},
      {"5.60", NAN},  {"5.3060", NAN}, {"5.30001", NAN}, {"", NAN},
      {"-", NAN},     {"5-", NAN},
  };
  for (const Case& c : cases) {
    const auto hours = zone_hours(c.text);
    // NAN compares unequal even to itself, so it needs isnan.
    if (std::isnan(c.hours)) {
      EXPECT_FALSE(hours) << c.text;
    } else {
      ASSERT_TRUE(hours) << c.text;
      EXPECT_DOUBLE_EQ(*hours, c.hours) << c.text;
    }
  }
  // Text that is a malformed number, such as 75 minutes, and an unknown name get different
  // refusals. A name matches whatever its case and comes back in its listed spelling.
  EXPECT_EQ(read_zone("-5.30").hours, -5.5);
  EXPECT_EQ(read_zone("5.75").refusal, kZoneForm);
  EXPECT_EQ(read_zone("").refusal, kZoneForm);
  EXPECT_EQ(read_zone("EUROPE/LONDEN").refusal, kZoneNotFound);
  EXPECT_EQ(read_zone("europe/london").zone->name, "Europe/London");
}

TEST(BirthDataTest, ZoneInWordsAndTheUniversalTime) {
  EXPECT_EQ(zone_words(-5.5), "5h30m East");
  EXPECT_EQ(zone_words(5), "5h00m West");
  EXPECT_EQ(zone_words(0), "0h00m");
  EXPECT_EQ(zone_words(-561 / 3600.0), "0h09m21s East");  // Paris mean time
  EXPECT_EQ(zone_words(-14), "14h00m East");

  BirthData data;
  data.year = 1975;
  data.month = 11;
  data.day = 20;
  data.clock = 9 * 3600 + 15 * 60 + 45;
  data.zone = -5.5;
  // Universal time is the local time plus the West-positive zone: 9:15:45 - 5:30 = 3:45:45. Below,
  // 4:45:10 - 5:30 falls before midnight and 22:00 + 10:00 passes it, so the text names the
  // neighbouring day.
  EXPECT_EQ(universal_time_text(data), "03:45:45");
  data.clock = 4 * 3600 + 45 * 60 + 10;
  EXPECT_EQ(universal_time_text(data), "23:15:10 The Day Before");
  data.zone = 10;
  data.clock = 22 * 3600;
  EXPECT_EQ(universal_time_text(data), "08:00:00 The Day After");
}

// A zone more than 3 hours from the longitude's mean time: the minus sign
// left out of either.
TEST(BirthDataTest, ZonesFarFromTheirLongitude) {
  struct Case {
    double zone, west_longitude;
    bool far;
  };
  const Case cases[] = {
      {10, -151.22, true},    // Sydney, the zone without its minus
      {-10, -151.22, false},  // Sydney
      {-10, 151.22, true},    // Sydney, the longitude without its minus
      {5, 74, false},         // New York
      {-5.5, -77.22, false},  // New Delhi
      {-1, -2.33, false},     // Paris
      {-8, -75.98, false},    // Kashgar on Beijing time, 2.9 hours ahead
      {-8, -74, true},        // 3.07 hours
      {0, 45, false},         // exactly 3 hours
      {12, -174.77, true},    // Auckland without its minus
  };
  for (const Case& c : cases) {
    // Mean time is the West longitude over 15: 75.98 / 15 = 5.07 hours, 2.93 from a zone of 8. The
    // difference is not taken round the 24-hour circle: Auckland's 12 and -11.65 are 23.65 hours
    // apart, not 0.35, and so count as far.
    EXPECT_EQ(zone_far_from_longitude(c.zone, c.west_longitude), c.far)
        << c.zone << " " << c.west_longitude;
  }
}

}  // namespace
}  // namespace quor::calculation
