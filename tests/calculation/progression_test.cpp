// Secondary progressions of charts calculated from random birth data,
// against the distribution's swetest: the progressed moment a day for a
// tropical year, the bodies at that moment, the Midheaven by solar arc and
// the houses that Midheaven gives at the birth latitude.
#include "calculation/progression.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/chart.h"
#include "tests/calculation/random_charts.h"
#include "tests/calculation/swetest.h"

namespace quor::calculation {
namespace {

using testing::kBodyLetters;
using testing::kBodyNames;
using testing::NatalChart;
using testing::swetest;

double reduced(double degrees) { return degrees - 360 * std::floor(degrees / 360); }
double arc(double a, double b) {
  const double d = reduced(a - b);
  return d > 180 ? 360 - d : d;
}

double julian_day_of_date(int year, int month, int day) {
  return 2440587.5 + static_cast<double>(civil_seconds(year, month, day, 0)) / 86400;
}

class ProgressionTest : public testing::SwetestTest {
 protected:
  std::vector<NatalChart> natal = testing::random_natal_charts(20, 23);
};

TEST_F(ProgressionTest, ProgressedChartsAgreeWithSwetest) {
  std::mt19937 random(5);
  for (const NatalChart& chart : natal) {
    SCOPED_TRACE(chart.record.Name);
    const BirthData& birth = chart.birth;
    const int year = birth.year + std::uniform_int_distribution<int>(1, 90)(random);
    const int month = std::uniform_int_distribution<int>(1, 12)(random);
    const int day = std::uniform_int_distribution<int>(1, days_in_month(year, month))(random);
    const Progression progression = progress(chart.record, year, month, day);
    ASSERT_EQ(progression.refusal, Progression::Refusal::none);

    // The target is the date at the birth's clock time in the natal zone;
    // a day of progression for each tropical year since the birth.
    const double target =
        julian_day_of_date(year, month, day) + birth.clock / 86400.0 + birth.zone / 24;
    EXPECT_NEAR(progression.target_julian_day, target, 1e-6);
    EXPECT_EQ(progression.birth_julian_day, chart.record.Aux1);
    const double progressed = chart.record.Aux1 + (target - chart.record.Aux1) / 365.24219;
    EXPECT_NEAR(progression.progressed_julian_day, progressed, 1e-8);

    // Every body at the progressed moment, with its motion.
    const bool sidereal = birth.sidereal;
    const auto at_progressed = swetest(progression.progressed_julian_day, kBodyLetters, sidereal);
    for (int body = 1; body <= kLastBody; ++body) {
      ASSERT_TRUE(progression.positions.calculated[body]) << body;
      EXPECT_LT(arc(progression.positions.placement[body], at_progressed.at(kBodyNames[body])),
                0.001)
          << kPlacementNames[body];
    }

    // The Midheaven by solar arc: the natal Midheaven plus the progressed
    // Sun's distance from the natal Sun, all as swetest has them.
    const auto at_birth =
        swetest(chart.record.Aux1, "0", sidereal, 'E', birth.east_longitude, birth.latitude);
    const double solar_arc = at_progressed.at("Sun") - at_birth.at("Sun");
    const double midheaven = reduced(at_birth.at("MC") + solar_arc);
    EXPECT_LT(arc(progression.positions.placement[kMidheaven], midheaven), 0.001);

    // The houses of that Midheaven at the birth latitude: swetest's at the
    // progressed moment for the longitude whose ARMC it is.
    const int system = progression.house_system;
    EXPECT_EQ(system, house_system_number(chart.record.HouseSystem).value());
    const double armc_at_greenwich =
        swetest(progression.progressed_julian_day, "0", sidereal, 'E', 0, birth.latitude)
            .at("ARMC");
    double longitude = reduced(progression.positions.armc - armc_at_greenwich);
    if (longitude > 180) longitude -= 360;
    const auto houses = swetest(progression.progressed_julian_day, "0", sidereal,
                                kHouseSystems[system - 1].code, longitude, birth.latitude);
    EXPECT_LT(arc(houses.at("MC"), midheaven), 0.001);
    for (int cusp = 1; cusp <= 6; ++cusp) {
      EXPECT_LT(arc(progression.positions.placement[kAscendant + cusp - 1],
                    houses.at("house  " + std::to_string(cusp))),
                0.001)
          << "cusp " << cusp;
    }
    EXPECT_LT(arc(progression.positions.placement[kVertex], houses.at("Vertex")), 0.001);
    EXPECT_FALSE(progression.meridian_houses);
  }
}

// A chart born at noon on 1 January 1950 at Greenwich, as another program
// stored it (no Julian day of its own).
ChartRecord london() {
  ChartRecord natal = blank_chart();
  natal.Name = "LONDON";
  natal.Year = 1950;
  natal.Month = 1;
  natal.Day = 1;
  natal.Time = 12;
  natal.Latitude = 51.30f;
  natal.Longitude = 0.07f;
  natal.ChartType = "G";
  natal.HouseSystem = "Placidus       ";
  natal.Placement[kSun] = 280.51437f;
  natal.Placement[kMoon] = 67.54453f;
  natal.Placement[kMidheaven] = 279.60480f;
  natal.Placement[kAscendant] = 24.28916f;
  return natal;
}

TEST(ProgressionFactsTest, ADayForEachYearFromTheStoredPlacements) {
  const ChartRecord natal = london();
  // Thirty years later: thirty days, less the few hours the calendar's
  // days run ahead of the tropical years.
  const Progression progression = progress(natal, 1980, 1, 1);
  ASSERT_EQ(progression.refusal, Progression::Refusal::none);
  const double years = (progression.target_julian_day - progression.birth_julian_day) / 365.24219;
  EXPECT_NEAR(years, 30, 0.001);
  EXPECT_NEAR(progression.progressed_julian_day - progression.birth_julian_day, years, 1e-9);
  // Only the bodies the chart has are progressed.
  EXPECT_TRUE(progression.positions.calculated[kSun]);
  EXPECT_TRUE(progression.positions.calculated[kMoon]);
  EXPECT_FALSE(progression.positions.calculated[2]);
  EXPECT_FALSE(progression.positions.calculated[26]);  // no second cusp in the natal chart
  // The arc is taken from the stored Sun and added to the stored
  // Midheaven; the Sun moves about a degree a day.
  EXPECT_EQ(progression.natal_sun, static_cast<double>(280.51437f));
  EXPECT_EQ(progression.natal_midheaven, static_cast<double>(279.60480f));
  EXPECT_NEAR(progression.solar_arc, 30.6, 0.2);
  EXPECT_NEAR(progression.positions.placement[kMidheaven],
              reduced(279.60480f + progression.solar_arc), 1e-9);
  EXPECT_GT(progression.positions.placement[kAscendant], 0);

  // On the day of birth the progressed chart is the natal one.
  const Progression same_day = progress(natal, 1950, 1, 1);
  ASSERT_EQ(same_day.refusal, Progression::Refusal::none);
  EXPECT_NEAR(same_day.progressed_julian_day, same_day.birth_julian_day, 1e-9);
  EXPECT_NEAR(same_day.solar_arc, 0, 1e-4);  // the stored Sun is a 4-byte value
}

TEST(ProgressionFactsTest, HousesThatCannotBeRebuiltAreMeridianHouses) {
  ChartRecord natal = london();
  natal.HouseSystem = "Fixed          ";  // not on the house list
  Progression progression = progress(natal, 1980, 1, 1);
  ASSERT_EQ(progression.refusal, Progression::Refusal::none);
  EXPECT_TRUE(progression.meridian_houses);
  EXPECT_EQ(progression.house_system, kMeridianHouses);
  // Placidus fails beyond the polar circle.
  natal.HouseSystem = "Placidus       ";
  natal.Latitude = 66.50f;
  natal.Placement[kMidheaven] = 190;  // a Midheaven whose Ascendant never rises there
  bool fell_back = false;
  for (int year = 1951; year <= 2040 && !fell_back; ++year) {
    progression = progress(natal, year, 6, 1);
    ASSERT_EQ(progression.refusal, Progression::Refusal::none);
    fell_back = progression.meridian_houses;
  }
  EXPECT_TRUE(fell_back);
  EXPECT_GT(progression.positions.placement[kAscendant], 0);
  natal.HouseSystem = "Meridian       ";
  EXPECT_FALSE(progress(natal, 1980, 1, 1).meridian_houses);
}

TEST(ProgressionFactsTest, RefusedTargets) {
  ChartRecord natal = london();
  EXPECT_EQ(progress(natal, 1949, 12, 31).refusal, Progression::Refusal::before_birth);
  EXPECT_EQ(progress(natal, 1950, 1, 1).refusal, Progression::Refusal::none);
  natal.Year = 1700;  // a birth the files do not reach
  EXPECT_EQ(progress(natal, 1980, 1, 1).refusal, Progression::Refusal::outside_ephemeris);
  natal = london();
  natal.Placement[kSun] = 0;
  EXPECT_EQ(progress(natal, 1980, 1, 1).refusal, Progression::Refusal::no_sun);
}

}  // namespace
}  // namespace quor::calculation
