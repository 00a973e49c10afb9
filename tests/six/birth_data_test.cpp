// The birth-data checks of the chart form: what each field takes, which
// field a fault is laid at, and the Greenwich moment the data name.
#include "six/birth_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "six/time_zone.h"

namespace quor::six {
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

// Greenwich noon, 1 January 2000.
FormValues greenwich_noon() {
  return {"J2000", "1", "1", "2000", "12.00", "0", "0.00", "51.29", "9", "T", "DEMO"};
}

TEST(BirthDataTest, AcceptedDataNameTheMomentAndPlace) {
  const Checked checked = check_birth_data(greenwich_noon(), kZoneDatabase);
  ASSERT_TRUE(checked.data) << checked.refusal.message;
  const BirthData& data = *checked.data;
  EXPECT_DOUBLE_EQ(data.julian_day(), 2451545.0);  // J2000.0
  EXPECT_EQ(data.house_system, 9);
  EXPECT_FALSE(data.sidereal);
  EXPECT_EQ(data.table, "DEMO");
  EXPECT_NEAR(data.latitude, 51 + 29 / 60.0, 1e-12);

  // The same moment one zone East, and New York's 7 a.m. five hours West.
  FormValues paris = greenwich_noon();
  paris[kTimeField - 1] = "13";
  paris[kZoneField - 1] = "-1";
  paris[kLongitudeField - 1] = "-2.20";
  const Checked east = check_birth_data(paris, kZoneDatabase);
  ASSERT_TRUE(east.data);
  EXPECT_DOUBLE_EQ(east.data->julian_day(), 2451545.0);
  EXPECT_NEAR(east.data->east_longitude, 2 + 20 / 60.0, 1e-12);

  FormValues new_york = greenwich_noon();
  new_york[kTimeField - 1] = "7";
  new_york[kZoneField - 1] = "5";
  new_york[kLongitudeField - 1] = "74.00";
  const Checked west = check_birth_data(new_york, kZoneDatabase);
  ASSERT_TRUE(west.data);
  EXPECT_DOUBLE_EQ(west.data->julian_day(), 2451545.0);
  EXPECT_NEAR(west.data->east_longitude, -74, 1e-12);

  FormValues delhi = greenwich_noon();
  delhi[kTimeField - 1] = "17.30";
  delhi[kZoneField - 1] = "-5.5";
  const Checked india = check_birth_data(delhi, kZoneDatabase);
  ASSERT_TRUE(india.data);
  EXPECT_DOUBLE_EQ(india.data->julian_day(), 2451545.0);
}

TEST(BirthDataTest, EachFaultIsLaidAtItsField) {
  struct Case {
    int field;
    const char* text;
    int refused_field;
    std::string message;
  };
  const Case cases[] = {
      {kNameField, "", kNameField, std::string(kNameRequired)},
      {kNameField, "   ", kNameField, std::string(kNameRequired)},
      {kMonthField, "13", kMonthField, std::string(kMonthRange)},
      {kMonthField, "0", kMonthField, std::string(kMonthRange)},
      {kMonthField, "1.5", kMonthField, std::string(kMonthRange)},
      {kMonthField, "", kMonthField, std::string(kMonthRange)},
      {kDayField, "32", kDayField, "The Day Must Be From 1 To 31."},
      {kDayField, "0", kDayField, "The Day Must Be From 1 To 31."},
      {kYearField, "1799", kYearField, std::string(kYearRange)},
      {kYearField, "2400", kYearField, std::string(kYearRange)},
      {kTimeField, "9.60", kTimeField, std::string(kTimeForm)},
      {kTimeField, "", kTimeField, std::string(kTimeForm)},
      {kZoneField, "15", kZoneField, std::string(kZoneForm)},
      {kZoneField, "-14.5", kZoneField, std::string(kZoneForm)},
      {kZoneField, "", kZoneField, std::string(kZoneForm)},
      {kZoneField, "NOWHERE/LAND", kZoneField, std::string(kZoneNotFound)},
      {kZoneField, "../../ETC/PASSWD", kZoneField, std::string(kZoneNotFound)},
      {kLongitudeField, "181", kLongitudeField, std::string(kLongitudeForm)},
      {kLongitudeField, "10.75", kLongitudeField, std::string(kLongitudeForm)},
      {kLongitudeField, "", kLongitudeField, std::string(kLongitudeForm)},
      {kLatitudeField, "66.34", kLatitudeField, std::string(kLatitudeForm)},
      {kLatitudeField, "-70", kLatitudeField, std::string(kLatitudeForm)},
      {kHouseField, "0", kHouseField, std::string(kHouseRange)},
      {kHouseField, "", kHouseField, std::string(kHouseRange)},
      {kZodiacField, "X", kZodiacField, std::string(kZodiacChoice)},
      {kTableField, "", kTableField, std::string(kTableRequired)},
  };
  for (const Case& c : cases) {
    FormValues values = greenwich_noon();
    values[c.field - 1] = c.text;
    const Checked checked = check_birth_data(values, kZoneDatabase);
    EXPECT_FALSE(checked.data) << c.field << " " << c.text;
    EXPECT_EQ(checked.refusal.field, c.refused_field) << c.text;
    EXPECT_EQ(checked.refusal.message, c.message) << c.text;
  }
}

TEST(BirthDataTest, TheTwentyNinthOfFebruaryOnlyInLeapYears) {
  FormValues values = greenwich_noon();
  values[kMonthField - 1] = "2";
  values[kDayField - 1] = "29";
  values[kYearField - 1] = "1999";
  const Checked refused = check_birth_data(values, kZoneDatabase);
  EXPECT_FALSE(refused.data);
  EXPECT_EQ(refused.refusal.field, kDayField);
  EXPECT_EQ(refused.refusal.message, "The Day Must Be From 1 To 28.");
  values[kYearField - 1] = "2000";
  EXPECT_TRUE(check_birth_data(values, kZoneDatabase).data);
  values[kYearField - 1] = "1900";
  EXPECT_FALSE(check_birth_data(values, kZoneDatabase).data);
}

TEST(BirthDataTest, ZoneNamesResolveForTheChartsOwnDate) {
  FormValues values = greenwich_noon();
  values[kZoneField - 1] = "EUROPE/PARIS";
  values[kYearField - 1] = "2021";

  values[kMonthField - 1] = "3";
  values[kDayField - 1] = "28";
  values[kTimeField - 1] = "2.30";
  Checked checked = check_birth_data(values, kZoneDatabase);
  EXPECT_FALSE(checked.data);
  EXPECT_EQ(checked.refusal.field, kTimeField);
  EXPECT_EQ(checked.refusal.message, "That Local Time Does Not Exist In Europe/Paris.");

  values[kMonthField - 1] = "10";
  values[kDayField - 1] = "31";
  checked = check_birth_data(values, kZoneDatabase);
  EXPECT_FALSE(checked.data);
  EXPECT_EQ(checked.refusal.field, kTimeField);
  EXPECT_EQ(checked.refusal.message, std::string(kTimeTwice));

  values[kMonthField - 1] = "7";
  values[kDayField - 1] = "15";
  values[kTimeField - 1] = "12.00";
  checked = check_birth_data(values, kZoneDatabase);
  ASSERT_TRUE(checked.data);
  EXPECT_EQ(checked.data->zone, -2);
  EXPECT_EQ(checked.data->zone_name, "Europe/Paris");
  EXPECT_EQ(checked.data->greenwich_seconds(), civil_seconds(2021, 7, 15, 10 * 3600));

  // A number is taken as it stands, even on the day the clocks go back.
  values[kMonthField - 1] = "10";
  values[kDayField - 1] = "31";
  values[kTimeField - 1] = "2.30";
  values[kZoneField - 1] = "-2";
  ASSERT_TRUE(check_birth_data(values, kZoneDatabase).data);
  values[kZoneField - 1] = "+5";
  checked = check_birth_data(values, kZoneDatabase);
  ASSERT_TRUE(checked.data);
  EXPECT_EQ(checked.data->zone, 5);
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
}  // namespace quor::six
