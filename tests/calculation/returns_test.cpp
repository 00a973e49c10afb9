// Solar and lunar returns of charts calculated from random birth data,
// against the distribution's swetest: the returning body stands where
// swetest puts it at birth, and every placement of the stored return is
// swetest's at the stored moment.
#include "calculation/returns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/chart.h"
#include "tests/calculation/random_charts.h"
#include "tests/calculation/swetest.h"

namespace quor::calculation {
namespace {

using testing::expect_placements_as_swetest;
using testing::NatalChart;
using testing::stored;
using testing::swetest;

constexpr double kArcSecond = 1.0 / 3600;

// Distance on the circle, 0 to 180.
double arc(double a, double b) {
  const double d = std::fabs(std::fmod(a - b, 360.0));
  return d > 180 ? 360 - d : d;
}

// The return as a chart of its own, stored as the natal chart was: the
// moment in the natal zone at the natal place, with the natal houses.
ChartRecord return_chart(const NatalChart& natal, double julian_day, const std::string& label) {
  BirthData data = natal.birth;
  data.name = label;
  const LocalMoment local = local_moment(julian_day, data.zone);
  data.year = local.year;
  data.month = local.month;
  data.day = local.day;
  data.clock = local.clock;
  ChartRequest request = chart_request(data, {true, true, true});
  request.julian_day = julian_day;
  const ChartPositions positions = calculate_positions(request);
  EXPECT_EQ(positions.outcome, Outcome::calculated);
  return stored(chart_record(data, positions));
}

// Whole days from the first date to the second.
std::int64_t days_between(int year, int month, int day, const LocalMoment& moment) {
  return (civil_seconds(moment.year, moment.month, moment.day, 0) -
          civil_seconds(year, month, day, 0)) /
         86400;
}

class ReturnsTest : public testing::SwetestTest {
 protected:
  std::vector<NatalChart> natal = testing::random_natal_charts(20, 22);
};

TEST_F(ReturnsTest, TheSunReturnsToItsNatalPlaceAsSwetestHasIt) {
  std::mt19937 random(7);
  for (const NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    ASSERT_TRUE(written_by_calculation(chart.record));
    const int year = chart.birth.year + std::uniform_int_distribution<int>(1, 80)(random);
    const ReturnMoment found = solar_return(chart.record, year);
    ASSERT_EQ(found.outcome, Outcome::calculated);
    EXPECT_TRUE(found.natal.recalculated);
    EXPECT_EQ(found.natal.sidereal, chart.birth.sidereal);

    const ChartRecord sr = return_chart(chart, found.julian_day, "SR " + std::to_string(year));
    const bool sidereal = chart.birth.sidereal;
    const double natal_sun = swetest(chart.record.Aux1, "0", sidereal).at("Sun");
    const double return_sun = swetest(sr.Aux1, "0", sidereal).at("Sun");
    EXPECT_LT(arc(return_sun, natal_sun), 0.01 * kArcSecond);
    EXPECT_TRUE(written_by_calculation(sr));
    EXPECT_EQ(chart_julian_day(sr), sr.Aux1);
    EXPECT_EQ(sr.Aux2 != 0, sidereal);
    expect_placements_as_swetest(sr, chart.birth);

    // A tropical return falls within a day of the birthday (its date in the
    // natal zone); the sidereal one comes later by the precession since.
    if (!sidereal) {
      const LocalMoment local = local_moment(found.julian_day, chart.birth.zone);
      EXPECT_EQ(local.year, year);
      EXPECT_LE(std::llabs(days_between(year, chart.birth.month, chart.birth.day, local)), 1);
    }
  }
}

TEST_F(ReturnsTest, TheMoonReturnsEverySiderealMonth) {
  std::mt19937 random(9);
  for (const NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    const int year = chart.birth.year + std::uniform_int_distribution<int>(0, 60)(random);
    const int month = std::uniform_int_distribution<int>(1, 12)(random);
    const ReturnMoment found = lunar_return(chart.record, year, month, chart.birth.zone);
    ASSERT_EQ(found.outcome, Outcome::calculated);
    // The first from the first day of the month, local time.
    const LocalMoment local = local_moment(found.julian_day, chart.birth.zone);
    const std::int64_t after_first = days_between(year, month, 1, local);
    EXPECT_GE(after_first, 0);
    EXPECT_LT(after_first, 28);

    const ChartRecord lr = return_chart(chart, found.julian_day, "LR");
    const bool sidereal = chart.birth.sidereal;
    const double natal_moon = swetest(chart.record.Aux1, "1", sidereal).at("Moon");
    EXPECT_LT(arc(swetest(lr.Aux1, "1", sidereal).at("Moon"), natal_moon), 0.01 * kArcSecond);
    expect_placements_as_swetest(lr, chart.birth);

    // The next return, a sidereal month (27.32 days, give or take the
    // Moon's uneven pace) later.
    const ReturnMoment next = find_return(chart.record, kMoon, found.julian_day + 1);
    ASSERT_EQ(next.outcome, Outcome::calculated);
    EXPECT_NEAR(next.julian_day - found.julian_day, 27.32, 0.35);
  }
}

// A chart of 29 February 2000 at Greenwich, and its returns in a common
// year and in a leap year.
TEST(ReturnFactsTest, ABirthdayOnTheTwentyNinthOfFebruary) {
  BirthData data;
  data.name = "LEAP DAY";
  data.year = 2000;
  data.month = 2;
  data.day = 29;
  data.clock = 12 * 3600;
  data.latitude = 51.5;
  data.latitude_typed = 51.30f;
  const ChartRecord natal = testing::calculated_record(data);
  for (int year : {2001, 2003, 2004, 2100}) {
    const ReturnMoment found = solar_return(natal, year);
    ASSERT_EQ(found.outcome, Outcome::calculated) << year;
    const LocalMoment local = local_moment(found.julian_day, 0);
    EXPECT_EQ(local.year, year);
    // 28 February or 1 March in a common year, around the 29th in a leap
    // year (2100 is none, and its calendar has drifted a day).
    const std::int64_t from_the_28th = days_between(year, 2, 28, local);
    EXPECT_GE(from_the_28th, -1) << year;
    EXPECT_LE(from_the_28th, 2) << year;
  }
}

TEST(ReturnFactsTest, AChartOfAnotherProgramReturnsToItsStoredPlacement) {
  ChartRecord natal = blank_chart();
  natal.Year = 1950;
  natal.Month = 1;
  natal.Day = 1;
  natal.Time = 12;
  natal.ChartType = "G";
  natal.Placement[kSun] = 280.51437f;  // the demo table's London chart
  natal.Placement[kMoon] = 67.54453f;
  ASSERT_FALSE(written_by_calculation(natal));
  EXPECT_DOUBLE_EQ(chart_julian_day(natal), 2433283.0);
  const ReturnMoment found = solar_return(natal, 1990);
  ASSERT_EQ(found.outcome, Outcome::calculated);
  EXPECT_FALSE(found.natal.recalculated);
  EXPECT_EQ(found.natal.longitude, static_cast<double>(280.51437f));
  EXPECT_LT(arc(body_position(kSun, found.julian_day, false).longitude, 280.51437f),
            0.01 * kArcSecond);
}

TEST(ReturnFactsTest, ChartsWithoutTheBodyOrBeyondTheEphemerisAreRefused) {
  ChartRecord natal = blank_chart();
  natal.Year = 1950;
  natal.Month = 6;
  natal.Day = 1;
  natal.Time = 12;
  natal.Placement[kMoon] = 100;
  EXPECT_EQ(solar_return(natal, 1990).outcome, Outcome::essential_failed);  // no Sun
  natal.Placement[kSun] = 70;
  natal.Placement[kMoon] = 0;
  EXPECT_EQ(lunar_return(natal, 1990, 3, 0).outcome, Outcome::essential_failed);  // no Moon
  EXPECT_EQ(solar_return(natal, 1990).outcome, Outcome::calculated);
  EXPECT_EQ(solar_return(natal, 2400).outcome, Outcome::outside_ephemeris);
  natal.Year = 1750;  // a date the files do not reach
  EXPECT_EQ(solar_return(natal, 1990).outcome, Outcome::outside_ephemeris);
}

}  // namespace
}  // namespace quor::calculation
