// The birth-data checks of the chart form: what each field takes, which
// field a fault is laid at, and the Greenwich moment the data name.
#include "six/birth_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/time_zone.h"

namespace quor::six {
namespace {

using namespace calculation;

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
      {kZoneField, "14.01", kZoneField, std::string(kZoneForm)},
      {kZoneField, "5.60", kZoneField, std::string(kZoneForm)},
      {kZoneField, "5.3060", kZoneField, std::string(kZoneForm)},
      {kZoneField, "5.30.", kZoneField, std::string(kZoneForm)},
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

  // The clocks went back at 03.00 on 31 October: 02.30 came twice, first
  // in daylight saving time, an hour later in standard time. The form asks
  // which is meant.
  values[kMonthField - 1] = "10";
  values[kDayField - 1] = "31";
  checked = check_birth_data(values, kZoneDatabase);
  EXPECT_FALSE(checked.data);
  EXPECT_TRUE(checked.occurs_twice);
  EXPECT_EQ(checked.refusal.field, kTimeField);
  const Checked daylight = check_birth_data(values, kZoneDatabase, Reading::daylight);
  const Checked standard = check_birth_data(values, kZoneDatabase, Reading::standard);
  ASSERT_TRUE(daylight.data && standard.data);
  EXPECT_EQ(daylight.data->zone, -2);
  EXPECT_EQ(standard.data->zone, -1);
  EXPECT_EQ(daylight.data->greenwich_seconds(), civil_seconds(2021, 10, 31, 30 * 60));
  EXPECT_EQ(standard.data->greenwich_seconds() - daylight.data->greenwich_seconds(), 3600);
  EXPECT_FALSE(daylight.occurs_twice);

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

// The zone is typed as hours and minutes, like the local time.
TEST(BirthDataTest, TheZoneIsHoursAndMinutes) {
  struct Case {
    const char* text;
    double zone;
  };
  const Case cases[] = {{"5.30", 5.5}, {"-5.30", -5.5}, {"5.3", 5.5},  {"-5.45", -5.75},
                        {"10", 10},    {"-14", -14},    {"+3.30", 3.5}};
  for (const Case& c : cases) {
    FormValues values = greenwich_noon();
    values[kZoneField - 1] = c.text;
    const Checked checked = check_birth_data(values, kZoneDatabase);
    ASSERT_TRUE(checked.data) << c.text << ": " << checked.refusal.message;
    EXPECT_DOUBLE_EQ(checked.data->zone, c.zone) << c.text;
  }
  // India, 17.30 at 5 h 30 min East, is Greenwich noon.
  FormValues delhi = greenwich_noon();
  delhi[kTimeField - 1] = "17.30";
  delhi[kZoneField - 1] = "-5.30";
  const Checked india = check_birth_data(delhi, kZoneDatabase);
  ASSERT_TRUE(india.data);
  EXPECT_DOUBLE_EQ(india.data->julian_day(), 2451545.0);
}

}  // namespace
}  // namespace quor::six
