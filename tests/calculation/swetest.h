// The distribution's swetest, the Swiss Ephemeris's own command-line
// program, as an independent calculation: longitudes of the record's
// bodies, house cusps and angles at a Julian day (UT).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "calculation/chart.h"

namespace quor::calculation::testing {

inline bool swetest_present() { return ::access("/usr/bin/swetest", X_OK) == 0; }

// Tests that compare with swetest are skipped where it is not installed
// (CI installs it).
class SwetestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!swetest_present()) GTEST_SKIP() << "swetest is not installed";
  }
};

// What swetest printed: the longitude of each line by its name ("Sun",
// "house  1", "MC", "ARMC", "Vertex", ...).
using Swetest = std::map<std::string, double>;

// The record's bodies 1 to 24 in swetest's letters, and the names it
// prints them under.
inline constexpr char kBodyLetters[] = "0234567891mHFGIDJKLMNOPQ";
inline constexpr std::array<const char*, 25> kBodyNames = {
    "",      "Sun",  "Mercury",   "Venus",   "Mars",    "Jupiter",  "Saturn",  "Uranus", "Neptune",
    "Pluto", "Moon", "mean Node", "Juno",    "Ceres",   "Pallas",   "Vesta",   "Chiron", "Cupido",
    "Hades", "Zeus", "Kronos",    "Apollon", "Admetos", "Vulcanus", "Poseidon"};

// Runs swetest for the bodies (its letters) at a moment, with houses of a
// system (its letter) at a place when house_system is not 0. Every value
// is a number the test made, not typed by anybody.
inline Swetest swetest(double julian_day, const std::string& bodies, bool sidereal,
                       char house_system = 0, double east_longitude = 0, double latitude = 0) {
  char command[512];
  char houses[96] = "";
  if (house_system != 0) {
    std::snprintf(houses, sizeof houses, " -house%.9f,%.9f,%c", east_longitude, latitude,
                  house_system);
  }
  std::snprintf(command, sizeof command,
                "/usr/bin/swetest -bj%.10f -ut -p%s%s -fPl -g, -head -eswe%s 2>/dev/null",
                julian_day, bodies.c_str(), houses, sidereal ? " -sid1" : "");
  Swetest values;
  FILE* output = ::popen(command, "r");
  if (output == nullptr) return values;
  char line[256];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    std::string text(line);
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) continue;
    std::string name = text.substr(0, comma);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    values[name] = std::stod(text.substr(comma + 1));
  }
  ::pclose(output);
  return values;
}

// Distance on the circle, 0 to 180 degrees.
inline double arc_between(double a, double b) {
  const double d = std::fabs(std::fmod(a - b, 360.0));
  return d > 180 ? 360 - d : d;
}

// Every placement of a stored chart against swetest at its Aux1, in its
// zodiac and house system, at the place given: within 0.001 degree.
inline void expect_placements_as_swetest(const ChartRecord& chart, const BirthData& place) {
  const int system = house_system_number(chart.HouseSystem).value();
  const auto expected =
      swetest(chart.Aux1, kBodyLetters, stored_sidereal(chart), kHouseSystems[system - 1].code,
              place.east_longitude, place.latitude);
  for (int body = 1; body <= kLastBody; ++body) {
    ASSERT_TRUE(expected.count(kBodyNames[body])) << kBodyNames[body];
    EXPECT_LT(arc_between(chart.Placement[body], expected.at(kBodyNames[body])), 0.001)
        << chart.Name << " " << kPlacementNames[body];
  }
  for (int cusp = 1; cusp <= 6; ++cusp) {
    EXPECT_LT(arc_between(chart.Placement[kAscendant + cusp - 1],
                          expected.at("house  " + std::to_string(cusp))),
              0.001)
        << chart.Name << " cusp " << cusp;
  }
  EXPECT_LT(arc_between(chart.Placement[kVertex], expected.at("Vertex")), 0.001) << chart.Name;
  EXPECT_LT(arc_between(chart.Placement[kMidheaven], expected.at("MC")), 0.001) << chart.Name;
}

}  // namespace quor::calculation::testing
