// Positions of a chart from the Swiss Ephemeris files: the 24 bodies with
// their daily motion, the house cusps 1 to 6, Vertex and Midheaven, in the
// order of the chart record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quor::six {

// The house systems as the house list numbers them, with the library's
// letter for each.
struct HouseSystem {
  std::string_view name;  // as the list shows it after "n - "
  char code;
};
inline constexpr HouseSystem kHouseSystems[9] = {
    {"Meridian", 'X'},      {"Regiomontanus", 'R'}, {"Porphyry", 'O'},
    {"Equal (Fixed)", 'E'}, {"Morinus", 'M'},       {"Kock", 'K'},
    {"Topocentric", 'T'},   {"Campanus", 'C'},      {"Placidus", 'P'},
};

// What is wanted.
struct ChartRequest {
  double julian_day = 0;      // Universal Time
  double east_longitude = 0;  // degrees
  double latitude = 0;        // degrees, North positive
  int house_system = 9;       // 1 to 9
  bool sidereal = false;      // Lahiri
  bool asteroids = true;      // placements 12 to 16
  bool uranians = false;      // placements 17 to 24
  bool cusps = true;          // placements 26 to 30
};

// The Ascendant, the first house cusp: when the houses cannot be calculated
// it stands for all of them in ChartPositions::failed.
inline constexpr int kAscendant = 25;

struct ChartPositions {
  enum class Outcome {
    calculated,
    ephemeris_missing,  // the files are not there: nothing was calculated
    outside_ephemeris,  // the files do not reach the date
    essential_failed,   // Sun, Moon or houses could not be calculated
  } outcome = Outcome::ephemeris_missing;
  // Longitudes 0 up to 360, index 1 to 32 as the record orders them; 0 for
  // a placement not calculated.
  std::array<double, 33> placement{};
  std::array<bool, 33> calculated{};  // a longitude of exactly 0 is one too
  // Daily motion in longitude of bodies 1 to 24 (degrees a day); 0 when not
  // calculated.
  std::array<double, 25> speed{};
  std::vector<int> failed;  // placements the library reported an error for
  double armc = 0;          // degrees
  double ayanamsa = 0;      // degrees; 0 for the tropical zodiac
};

// Opens the ephemeris anew, reading SE_EPHE_PATH again (the program does
// this at its start; calculate_positions opens it on first use).
void reopen_ephemeris();

// Calculates a chart from the ephemeris files (the library's data path,
// which SE_EPHE_PATH overrides). Never falls back on another theory: when
// the files are missing or do not cover the date, nothing is calculated.
ChartPositions calculate_positions(const ChartRequest& request);

}  // namespace quor::six
