// Positions from the ephemeris against published values and textbook
// formulas computed here by hand.
#include "calculation/ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quor::calculation {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kRadians = M_PI / 180;

double reduced(double degrees) { return degrees - 360 * std::floor(degrees / 360); }

// Distance on the circle, 0 to 180.
double arc(double a, double b) {
  const double d = reduced(a - b);
  return d > 180 ? 360 - d : d;
}

ChartRequest greenwich(double julian_day, int house_system = 9) {
  ChartRequest request;
  request.julian_day = julian_day;
  request.east_longitude = 0;
  request.latitude = 51.5;
  request.house_system = house_system;
  request.uranians = true;
  return request;
}

TEST(EphemerisTest, SunAtJ2000AsTheLowPrecisionSolarFormulaGivesIt) {
  // The almanac's solar formula: mean longitude and anomaly, equation of
  // the centre; good to about 0.01 degrees.
  const double n = 0;
  const double mean_longitude = 280.460 + 0.9856474 * n;
  const double anomaly = (357.528 + 0.9856003 * n) * kRadians;
  const double sun = mean_longitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly);
  const ChartPositions positions = calculate_positions(greenwich(kJ2000));
  ASSERT_EQ(positions.outcome, ChartPositions::Outcome::calculated);
  EXPECT_NEAR(positions.placement[1], sun, 0.01);
  EXPECT_NEAR(positions.placement[1], 280.37, 0.01);
  // The Sun moves a little less than a degree a day, direct.
  EXPECT_NEAR(positions.speed[1], 1.019, 0.002);
}

TEST(EphemerisTest, MoonOfAPublishedWorkedExample) {
  // Apparent longitude of the Moon on 1992 April 12 at 0h dynamical time:
  // 133.167265 degrees (the standard worked example of the lunar theory,
  // good to about 10"). Delta T was 58 s then.
  const double julian_day = 2448724.5 - 58.3 / 86400;
  const ChartPositions positions = calculate_positions(greenwich(julian_day));
  ASSERT_EQ(positions.outcome, ChartPositions::Outcome::calculated);
  EXPECT_NEAR(positions.placement[10], 133.167265, 0.005);
  EXPECT_GT(positions.speed[10], 11);  // the Moon: 11 to 15 degrees a day
  EXPECT_LT(positions.speed[10], 16);
}

TEST(EphemerisTest, AnglesFollowFromTheSiderealTime) {
  // Mean sidereal time at Greenwich by the standard polynomial, the
  // Midheaven and Ascendant by the spherical formulas of the angles.
  const double julian_day = 2447240.5 + 0.75;  // 1988 March 20, 18h UT
  ChartRequest request = greenwich(julian_day);
  request.east_longitude = -74.0;  // New York
  request.latitude = 40.716667;
  const ChartPositions positions = calculate_positions(request);
  ASSERT_EQ(positions.outcome, ChartPositions::Outcome::calculated);

  const double t = (julian_day - kJ2000) / 36525;
  const double sidereal = reduced(280.46061837 + 360.98564736629 * (julian_day - kJ2000) +
                                  0.000387933 * t * t - t * t * t / 38710000);
  const double armc = reduced(sidereal + request.east_longitude);
  EXPECT_LT(arc(positions.armc, armc), 0.01);

  const double obliquity = (23.4392911 - 0.0130042 * t) * kRadians;
  const double ramc = positions.armc * kRadians;
  const double latitude = request.latitude * kRadians;
  const double midheaven =
      reduced(std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(obliquity)) / kRadians);
  const double ascendant =
      reduced(std::atan2(std::cos(ramc), -(std::sin(ramc) * std::cos(obliquity) +
                                           std::tan(latitude) * std::sin(obliquity))) /
              kRadians);
  EXPECT_LT(arc(positions.placement[32], midheaven), 0.01);
  EXPECT_LT(arc(positions.placement[25], ascendant), 0.01);
  // Placidus: the fourth cusp is the lower meridian.
  EXPECT_LT(arc(positions.placement[28], positions.placement[32] + 180), 1e-6);
}

TEST(EphemerisTest, EqualAndPorphyryCuspsDivideFromTheAscendant) {
  const double julian_day = 2444239.5 + 0.3;
  const ChartPositions equal = calculate_positions(greenwich(julian_day, 4));
  const ChartPositions placidus = calculate_positions(greenwich(julian_day, 9));
  const ChartPositions porphyry = calculate_positions(greenwich(julian_day, 3));
  const double ascendant = placidus.placement[25];
  const double lower_meridian = reduced(placidus.placement[32] + 180);
  for (int cusp = 1; cusp <= 6; ++cusp) {
    EXPECT_LT(arc(equal.placement[24 + cusp], ascendant + 30 * (cusp - 1)), 1e-6) << cusp;
  }
  // Porphyry trisects the quadrant from the Ascendant to the lower meridian.
  const double quadrant = reduced(lower_meridian - ascendant);
  EXPECT_LT(arc(porphyry.placement[26], ascendant + quadrant / 3), 1e-6);
  EXPECT_LT(arc(porphyry.placement[27], ascendant + 2 * quadrant / 3), 1e-6);
  EXPECT_LT(arc(porphyry.placement[28], lower_meridian), 1e-6);
  // The angles do not depend on the house system.
  EXPECT_LT(arc(equal.placement[32], placidus.placement[32]), 1e-9);
  EXPECT_LT(arc(equal.placement[31], placidus.placement[31]), 1e-9);
}

TEST(EphemerisTest, SiderealPositionsLieBehindByTheAyanamsa) {
  const double julian_day = kJ2000;
  ChartRequest request = greenwich(julian_day);
  const ChartPositions tropical = calculate_positions(request);
  request.sidereal = true;
  const ChartPositions sidereal = calculate_positions(request);
  ASSERT_EQ(sidereal.outcome, ChartPositions::Outcome::calculated);
  // Lahiri's ayanamsa at the start of 2000 is about 23 degrees 51 minutes.
  EXPECT_NEAR(sidereal.ayanamsa, 23.85, 0.02);
  EXPECT_EQ(tropical.ayanamsa, 0);
  for (int placement : {1, 2, 10, 11, 16, 17, 25, 32}) {
    EXPECT_LT(arc(tropical.placement[placement] - sidereal.ayanamsa, sidereal.placement[placement]),
              0.01)
        << placement;
  }
  EXPECT_NEAR(sidereal.armc, tropical.armc, 1e-9);
}

TEST(EphemerisTest, SwitchesLeaveTheirPlacementsUncalculated) {
  ChartRequest request = greenwich(kJ2000);
  request.asteroids = false;
  request.uranians = false;
  request.cusps = false;
  const ChartPositions positions = calculate_positions(request);
  ASSERT_EQ(positions.outcome, ChartPositions::Outcome::calculated);
  for (int placement = 1; placement <= 32; ++placement) {
    const bool off = (placement >= 12 && placement <= 24) || (placement >= 26 && placement <= 30);
    if (off) {
      EXPECT_EQ(positions.placement[placement], 0) << placement;
      if (placement <= 24) {
        EXPECT_EQ(positions.speed[placement], 0) << placement;
      }
    } else {
      EXPECT_GT(positions.placement[placement], 0) << placement;
    }
  }
}

TEST(EphemerisTest, HousesThatFailNearThePolarCircleAreReported) {
  // Placidus has no cusps where parts of the ecliptic never rise; in 1800
  // the polar circle lay at 66.53 degrees.
  ChartRequest request = greenwich(2378496.5 + 180);
  request.latitude = 66.55;
  const ChartPositions placidus = calculate_positions(request);
  EXPECT_EQ(placidus.outcome, ChartPositions::Outcome::essential_failed);
  EXPECT_EQ(placidus.placement[25], 0);
  request.house_system = 4;
  EXPECT_EQ(calculate_positions(request).outcome, ChartPositions::Outcome::calculated);
}

TEST(EphemerisTest, DatesBeyondTheFilesAreNotCalculated) {
  const ChartPositions early = calculate_positions(greenwich(2378496.5 - 1));  // 31 Dec 1799
  EXPECT_EQ(early.outcome, ChartPositions::Outcome::outside_ephemeris);
  EXPECT_EQ(early.placement[1], 0);
}

TEST(EphemerisTest, MissingFilesCalculateNothing) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("six_no_ephemeris_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  ::setenv("SE_EPHE_PATH", empty.c_str(), 1);
  reopen_ephemeris();
  const ChartPositions positions = calculate_positions(greenwich(kJ2000));
  ::unsetenv("SE_EPHE_PATH");
  reopen_ephemeris();
  std::filesystem::remove_all(empty);
  EXPECT_EQ(positions.outcome, ChartPositions::Outcome::ephemeris_missing);
  for (int placement = 1; placement <= 32; ++placement)
    EXPECT_EQ(positions.placement[placement], 0);
  EXPECT_EQ(calculate_positions(greenwich(kJ2000)).outcome, ChartPositions::Outcome::calculated);
}

}  // namespace
}  // namespace quor::calculation
