// RETURNS' form checks, the place fields a natal chart gives, the label and
// heading of a return, and the record it appends, byte for byte against
// the record layout.
#include "returns/returns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/birth_data.h"
#include "common/data_table.h"
#include "tests/support/source_files.h"
#include "tests/two/table_bytes.h"

namespace quor::returns {
namespace {

using testing::source_file;

// London, chart 1 of the demo table, with a Sun return in 2025 at the
// natal place.
const FormValues kTyped = {"1", "S", "2025", "6", "0", "0.07", "51.30", "9", "DEMO", "N"};

// Records are 400 bytes each and numbered from 1, so chart 14 starts at byte 13 * 400 = 5200 of
// the table. The number has to be one the demo table holds.
ChartRecord demo_chart(int number) {
  const std::string table = source_file("demo/DEMO.DAT");
  RecordBytes bytes{};
  std::copy_n(table.begin() + (number - 1) * 400, 400, bytes.begin());
  return decode_chart(bytes);
}

// For values a test expects to be accepted. A refusal is reported with its message, and an empty
// form is returned, so the test runs on without reading an optional that holds nothing.
ReturnForm checked(const FormValues& values) {
  const CheckedForm result = check_return_form(values);
  EXPECT_TRUE(result.form) << result.refusal.message;
  return result.form.value_or(ReturnForm{});
}

// Each row changes a single field of an otherwise accepted form, so a refusal can only come from
// the value typed there. Both the field number and the message are compared, since the session
// puts the cursor on that field and shows that text.
TEST(ReturnFormTest, EachFaultIsLaidAtItsField) {
  struct Case {
    int field;
    const char* typed;
    int refused_field;  // 0: accepted
    std::string_view message;
  };
  const Case cases[] = {
      {kChartField, "", kChartField, kNumberAboveZero},
      {kChartField, "0", kChartField, kNumberAboveZero},
      {kYearField, "1799", kYearField, calculation::kYearRange},
      {kYearField, "2400", kYearField, calculation::kYearRange},
      {kYearField, "", kYearField, calculation::kYearRange},
      {kMonthField, "13", 0, ""},  // a Sun return has no month
      {kZoneField, "15", kZoneField, calculation::kZoneForm},
      {kZoneField, "", kZoneField, calculation::kZoneForm},
      {kZoneField, "EUROPE/LONDEN", kZoneField, calculation::kZoneNotFound},
      {kZoneField, "EUROPE/PARIS", 0, ""},
      {kLongitudeField, "180.01", kLongitudeField, calculation::kLongitudeForm},
      {kLongitudeField, "-2.60", kLongitudeField, calculation::kLongitudeForm},
      {kLatitudeField, "66.34", kLatitudeField, calculation::kLatitudeForm},
      {kLatitudeField, "-66.33", 0, ""},
      {kHouseField, "0", kHouseField, calculation::kHouseRange},
      {kTableField, "  ", kTableField, calculation::kTableRequired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
    FormValues values = kTyped;
    // Fields are numbered from 1 and the array from 0: the year, field 3, is values[2].
    values[c.field - 1] = c.typed;
    const CheckedForm result = check_return_form(values);
    // An accepted form must also leave the refusal blank, with field 0 and an empty message, which
    // is why accepted rows carry those values.
    EXPECT_EQ(result.form.has_value(), c.refused_field == 0);
    EXPECT_EQ(result.refusal.field, c.refused_field);
    EXPECT_EQ(result.refusal.message, c.message);
  }

  // A Moon return takes its month.
  FormValues lunar = kTyped;
  // The month 13 that passed for a Sun return above must be refused as soon as the body is the
  // Moon.
  lunar[kBodyField - 1] = "M";
  lunar[kMonthField - 1] = "13";
  EXPECT_EQ(check_return_form(lunar).refusal.field, kMonthField);
  EXPECT_EQ(check_return_form(lunar).refusal.message, calculation::kMonthRange);
  lunar[kMonthField - 1] = "3";
  const ReturnForm form = checked(lunar);
  EXPECT_TRUE(form.lunar);
  EXPECT_EQ(form.month, 3);

  FormValues paris = kTyped;
  paris[kZoneField - 1] = "EUROPE/PARIS";
  paris[kLongitudeField - 1] = "-2.20";
  paris[kLatitudeField - 1] = "48.52";
  paris[kPrinterField - 1] = "Y";
  const ReturnForm relocated = checked(paris);
  ASSERT_TRUE(relocated.zone);
  // The name is matched without regard to case and comes back in its proper spelling. The hours
  // stay empty because a named zone has none until the moment of the return is known;
  // find_return_moment then supplies them.
  EXPECT_EQ(relocated.zone->name, "Europe/Paris");
  EXPECT_FALSE(relocated.zone_hours);
  // The longitude is kept twice: as typed, DD.MM with West positive, for the record, and as
  // decimal degrees East for the calculation. So -2.20 means 2 degrees 20 minutes East, or 2.3333,
  // and 48.52 becomes 48.8667.
  EXPECT_FLOAT_EQ(relocated.longitude_typed, -2.20f);
  EXPECT_NEAR(relocated.east_longitude, 2 + 20 / 60.0, 1e-12);
  EXPECT_NEAR(relocated.latitude, 48 + 52 / 60.0, 1e-12);
  EXPECT_TRUE(relocated.print);
  EXPECT_FALSE(relocated.lunar);
}

// The zone a natal chart stores (decimal hours West) as the zone field
// takes it, and read back by the field's own reader.
TEST(ReturnFormTest, TheNatalZoneIsTypedAsHoursAndMinutes) {
  // The digits after the point are minutes and then seconds, not a decimal fraction: 5.5 hours is
  // 5.30, and 561 seconds, 9 minutes 21 seconds, is 0.0921. Whole hours have no point, and East is
  // negative.
  struct Case {
    double hours;
    const char* text;
  } cases[] = {
      {0, "0"},
      {5, "5"},
      {5.5, "5.30"},
      {-5.5, "-5.30"},
      {-1, "-1"},
      {-12.75, "-12.45"},
      {561 / 3600.0, "0.0921"},
      {-9 / 3600.0, "-0.0009"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zone_field_text(c.hours), c.text) << c.hours;
    const auto read = calculation::zone_hours(c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_NEAR(*read, c.hours, 1e-9) << c.text;
  }
}

// The second argument is only the default house number. Here it is 2, yet New York gives 9,
// because a house system of the chart's own that is on the list goes first.
TEST(ReturnFormTest, TheNatalChartGivesTheZonePlaceAndHouses) {
  const NatalPlace new_york = natal_place(demo_chart(14), "2");
  EXPECT_EQ(new_york.zone, "5");
  EXPECT_EQ(new_york.longitude, "74.00");
  EXPECT_EQ(new_york.latitude, "40.43");
  EXPECT_EQ(new_york.house, "9");  // Placidus
  const NatalPlace delhi = natal_place(demo_chart(7), "2");
  EXPECT_EQ(delhi.zone, "-5.30");
  EXPECT_EQ(delhi.longitude, "-77.13");
  EXPECT_EQ(delhi.latitude, "28.37");

  // A house system not on the list (a composite's) takes the default.
  ChartRecord composite = demo_chart(1);
  composite.HouseSystem = fit_text("Fixed", kHouseSystemWidth);
  EXPECT_EQ(natal_place(composite, "2").house, "2");
  // A default that is itself empty or not a listed number falls back to 9, Placidus, so the house
  // field never starts out with something the form would refuse.
  EXPECT_EQ(natal_place(composite, "").house, "9");
  EXPECT_EQ(natal_place(composite, "X").house, "9");
}

// A label fills exactly 30 characters: short names are padded with blanks and long ones cut. "LR
// 12/1999 " takes 11, which leaves 19 for the natal name, so the date of the Stockholm chart is
// lost. A Sun return leaves out the month it is given.
TEST(ReturnFormTest, TheLabelNamesTheReturnAndTheNatalChart) {
  EXPECT_EQ(return_label(false, 2025, 6, "LONDON NOON 1 JAN 1950        "),
            "SR 2025 LONDON NOON 1 JAN 1950");
  EXPECT_EQ(return_label(true, 2025, 3, "JOHN"), "LR 03/2025 JOHN" + std::string(15, ' '));
  EXPECT_EQ(return_label(true, 1999, 12, "STOCKHOLM MIDNIGHT 31 DEC 1959"),
            "LR 12/1999 STOCKHOLM MIDNIGHT ");
}

// The Gregorian date and time of a Julian day, by the usual calendar
// reckoning (Meeus): the date a record of that moment stores.
struct Civil {
  // The seconds count from midnight, 0 to 86399.
  int year, month, day, seconds;
};
// Julian days begin at noon, so half a day is added to make the whole part change at midnight. For
// 2451545.0 this gives z = 2451545 and 43200 seconds, noon.
Civil civil_of(double julian_day) {
  const double shifted = julian_day + 0.5;
  auto z = static_cast<long long>(std::floor(shifted));
  auto seconds = static_cast<long long>(std::llround((shifted - static_cast<double>(z)) * 86400));
  // Rounding up the last half second of a day gives 86400; without the carry the time would read
  // 24:00:00 on the old date.
  if (seconds == 86400) {
    ++z;
    seconds = 0;
  }
  // The century leap days the Gregorian calendar drops are put back here, so that the steps below
  // can count plain years of 365.25 days. For z = 2451545, alpha is 15, a is 2451558 and b is
  // 2453082.
  const long long alpha = static_cast<long long>((static_cast<double>(z) - 1867216.25) / 36524.25);
  const long long a = z + 1 + alpha - alpha / 4;
  const long long b = a + 1524;
  // The reckoning's year starts in March, which puts the leap day last. Going on with b = 2453082:
  // c = 6715, d = 2452653 and e = 14, leaving day 429 - 428 = 1.
  const auto c = static_cast<long long>((static_cast<double>(b) - 122.1) / 365.25);
  const auto d = static_cast<long long>(365.25 * static_cast<double>(c));
  const auto e = static_cast<long long>(static_cast<double>(b - d) / 30.6001);
  const int day =
      static_cast<int>(b - d - static_cast<long long>(30.6001 * static_cast<double>(e)));
  // An e of 14 or 15 is January or February, which belong to the following civil year, hence the
  // smaller number taken from c: e = 14 gives month 1 and year 6715 - 4715 = 2000.
  const int month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  const int year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
  return {year, month, day, static_cast<int>(seconds)};
}

std::string date_of(const Civil& civil) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
  return text;
}

// The Sun return of London's chart in 2025, relocated to Paris and shown
// in Paris's zone: every byte as the layout places it.
TEST(ReturnRecordTest, TheReturnIsStoredAsACalculatedChart) {
  FormValues typed = kTyped;
  typed[kZoneField - 1] = "EUROPE/PARIS";
  typed[kLongitudeField - 1] = "-2.20";
  typed[kLatitudeField - 1] = "48.52";
  typed[kHouseField - 1] = "4";
  const ReturnForm form = checked(typed);
  const ChartRecord natal = demo_chart(1);
  const FoundReturn found = find_return_moment(natal, form);
  ASSERT_TRUE(found.moment) << found.refusal.message;
  EXPECT_EQ(found.zone_hours, -1);  // Paris in winter
  const CalculatedReturn calculated =
      calculate_return_chart(natal, form, found, {.asteroids = true, .cusps = true});
  ASSERT_TRUE(calculated.chart) << calculated.refusal.message;
  const ChartRecord& record = calculated.chart->record;

  testing::TestChart expected;
  expected.name = "SR 2025 LONDON NOON 1 JAN 1950";
  const double julian_day = found.moment->julian_day;
  // Zones count hours West, so Paris at -1 is one hour ahead of universal time.
  const Civil local = civil_of(julian_day + 1.0 / 24);
  expected.year = local.year;
  expected.month = local.month;
  expected.day = local.day;
  expected.time = static_cast<float>(local.seconds / 3600.0);
  expected.longitude = -2.20f;
  expected.latitude = 48.52f;
  expected.type = 'G';
  expected.house_system = "Equal (Fixed)";
  expected.zone = -1;
  // The placements are the ephemeris's (compared with swetest elsewhere);
  // the Uranian points are left out as the switches say.
  for (int k = 1; k <= 32; ++k) expected.placement[k - 1] = record.Placement[k];
  for (int k = 17; k <= 24; ++k) EXPECT_EQ(record.Placement[k], 0) << k;
  for (int k = 1; k <= 16; ++k) EXPECT_GT(record.Placement[k], 0) << k;
  expected.aux1 = julian_day;
  for (int k = 1; k <= 24; ++k) expected.body_aux[k - 1] = record.BodyAux[k];
  for (int k = 1; k <= 16; ++k) {
    // The retrograde letter must agree with the sign of the body's auxiliary value: negative means
    // R.
    expected.retro[k - 1] = record.BodyAux[k] < 0 ? 'R' : ' ';
    EXPECT_NE(record.BodyAux[k], 0) << k;
  }
  expected.aux2 = 0;  // tropical, as the natal chart
  expected.aux3 = record.Aux3;
  EXPECT_GT(record.Aux3, 0);

  const RecordBytes bytes = encode_chart(record);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), testing::chart_bytes(expected));
  // The return of the 2025 birthday came on New Year's Eve.
  EXPECT_EQ(date_of(local), "2024-12-31");
  EXPECT_TRUE(calculation::written_by_calculation(decode_chart(bytes)));
  // Exact equality is meant: the moment must survive encoding and decoding without any rounding.
  EXPECT_EQ(calculation::chart_julian_day(decode_chart(bytes)), julian_day);
}

TEST(ReturnRecordTest, TheHeadingTellsTheReturnItsMomentsAndPlace) {
  FormValues typed = kTyped;
  typed[kBodyField - 1] = "M";
  typed[kMonthField - 1] = "3";
  typed[kZoneField - 1] = "EUROPE/PARIS";
  typed[kLongitudeField - 1] = "-2.20";
  typed[kLatitudeField - 1] = "48.52";
  const ReturnForm form = checked(typed);
  const ChartRecord natal = demo_chart(1);
  const FoundReturn found = find_return_moment(natal, form);
  ASSERT_TRUE(found.moment);
  const CalculatedReturn calculated = calculate_return_chart(natal, form, found, {});
  ASSERT_TRUE(calculated.chart);
  const double julian_day = found.moment->julian_day;
  const Civil local = civil_of(julian_day + 1.0 / 24), universal = civil_of(julian_day);
  // Turns seconds since midnight into a clock time: 61044 gives 16:57:24.
  auto clock = [](int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return std::string(text);
  };
  // The expected lines below have the month written in as 03, so the test stops here if the return
  // falls in another local month.
  ASSERT_EQ(local.month, 3);
  const auto heading = return_heading(form, natal, *calculated.chart);
  EXPECT_EQ(heading[0], "Lunar Return 03/2025 Of LONDON NOON 1 JAN 1950");
  char day[8];
  std::snprintf(day, sizeof day, "%02d", local.day);
  // The stored zone of -1 is shown unsigned, with its direction in words and the zone's name after
  // it.
  EXPECT_EQ(heading[1], "Local 03/" + std::string(day) + "/2025 " + clock(local.seconds) +
                            "  Zone 1h00m East  Europe/Paris");
  std::snprintf(day, sizeof day, "%02d", universal.day);
  EXPECT_EQ(heading[2], "UT 03/" + std::string(day) + "/2025 " + clock(universal.seconds) +
                            "  Long -2.20  Lat 48.52  Placidus  Tropical");

  // The report opens with the three heading lines and a blank one, so the table starts at index 4.
  // The cusps are searched for, as their place depends on how many rows come before them.
  const std::vector<std::string> printed = report_lines(form, natal, *calculated.chart);
  EXPECT_EQ(printed[0], heading[0]);
  EXPECT_EQ(printed[3], "");
  EXPECT_EQ(printed[4].substr(0, 22), "Pla   Long Sign   R Hs");
  EXPECT_NE(std::find(printed.begin(), printed.end(), "House Cusps"), printed.end());
}

// A natal chart without the returning body, one the ephemeris does not
// reach, and a return asked for before the birth give no moment.
TEST(ReturnRecordTest, ReturnsThatCannotBeFoundAreRefusedAtAField) {
  ChartRecord natal = demo_chart(1);
  ReturnForm form = checked(kTyped);
  struct Case {
    const char* what;
    ChartRecord natal;
    bool lunar;
    int year;
    int field;
    std::string_view message;
  };
  ChartRecord no_sun = natal, no_moon = natal, too_early = natal;
  // Placement 1 is the Sun and 10 the Moon; zero and a negative value both count as missing. Only
  // the returning body is needed, so a Moon return is still found without a Sun.
  no_sun.Placement[1] = 0;
  no_moon.Placement[10] = -1;
  too_early.Year = 1700;
  // London's chart is of 1 January 1950, so its Sun return of 1950 is the birth itself and 1951
  // has the first one accepted. For the Moon the whole birth month is refused, even though a
  // sidereal month of 27.32 days after the birth still ends in January.
  const Case cases[] = {
      {"no Sun", no_sun, false, 2025, kChartField, kNoSun},
      {"no Moon", no_moon, true, 2025, kChartField, kNoMoon},
      {"the Moon without a Sun", no_sun, true, 2025, 0, ""},
      {"before the ephemeris", too_early, false, 2025, kYearField, kOutsideEphemeris},
      {"before the birth", natal, false, 1949, kYearField, kNotAfterBirth},
      {"the birth itself", natal, false, 1950, kYearField, kNotAfterBirth},
      {"the next year", natal, false, 1951, 0, ""},
      {"the Moon in the birth month", natal, true, 1950, kYearField, kNotAfterBirth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.lunar = c.lunar;
    form.year = c.year;
    // January is the natal month, which the Moon's birth month case relies on; Sun returns ignore
    // it.
    form.month = 1;
    const FoundReturn found = find_return_moment(c.natal, form);
    EXPECT_EQ(found.moment.has_value(), c.field == 0);
    EXPECT_EQ(found.refusal.field, c.field);
    EXPECT_EQ(found.refusal.message, c.message);
  }
}

}  // namespace
}  // namespace quor::returns
