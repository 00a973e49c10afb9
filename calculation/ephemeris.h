// Positions of a chart from the Swiss Ephemeris files: the 24 bodies with
// their daily motion, the house cusps 1 to 6, Vertex and Midheaven, in the
// order of the chart record; one body at a moment, the moment a body
// reaches a longitude, and houses rebuilt from a Midheaven. This is the one
// place of the suite that calls the Swiss Ephemeris.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quor::calculation {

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

// The record's numbers of the bodies and points the calculations name.
inline constexpr int kSun = 1, kMoon = 10;
inline constexpr int kLastBody = 24;
// The Ascendant, the first house cusp: when the houses cannot be calculated
// it stands for all of them in ChartPositions::failed.
inline constexpr int kAscendant = 25;
inline constexpr int kVertex = 31, kMidheaven = 32;
inline constexpr int kMeridianHouses = 1;  // the house list's number of Meridian

// What a calculation came to.
enum class Outcome {
  calculated,
  ephemeris_missing,  // the files are not there: nothing was calculated
  outside_ephemeris,  // the files do not reach the date
  essential_failed,   // Sun, Moon or houses could not be calculated
};
// What a form that calculates says of a calculation that gave no chart.
inline constexpr std::string_view kEphemerisMissing = "The Ephemeris Files Were Not Found.";
inline constexpr std::string_view kOutsideEphemeris = "The Ephemeris Does Not Reach That Date.";
inline constexpr std::string_view kHousesFailed = "These Houses Fail At That Latitude.";
inline constexpr std::string_view kEssentialFailed = "The Sun Or Moon Could Not Be Calculated.";

struct ChartPositions {
  using Outcome = calculation::Outcome;
  Outcome outcome = Outcome::ephemeris_missing;
  double julian_day = 0;  // the moment calculated, UT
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
// Closes the ephemeris files of the calling thread and frees what the
// library holds for it (a thread that calculated calls it before it ends).
void close_ephemeris();

// Calculates a chart from the ephemeris files (the library's data path,
// which SE_EPHE_PATH overrides). Never falls back on another theory: when
// the files are missing or do not cover the date, nothing is calculated.
ChartPositions calculate_positions(const ChartRequest& request);

// One body (1 to 24) at a moment (UT): its longitude, 0 up to 360, and its
// daily motion in longitude, in the zodiac asked for.
struct BodyPosition {
  Outcome outcome = Outcome::ephemeris_missing;  // essential_failed: the body failed
  double longitude = 0;
  double speed = 0;
};
BodyPosition body_position(int body, double julian_day, bool sidereal);

// The first moment (UT) after `after` at which a body (1 to 24) stands at
// a longitude, found to better than 0.0001 arc-second. The search goes on
// until the ephemeris ends (outside_ephemeris) or, for a body other than
// the Sun and the Moon, for 300 years. A body that touches the longitude
// at a station and turns back within a day may be passed over.
struct Crossing {
  Outcome outcome = Outcome::ephemeris_missing;
  double julian_day = 0;
};
Crossing moment_at_longitude(int body, double longitude, double after, bool sidereal);

// Houses rebuilt from a Midheaven at a moment (for its obliquity and, in the
// sidereal zodiac, its ayanamsa) and a latitude: the cusps 1 to 6, the
// Vertex and the Midheaven in the record's order (index 25 to 32), and the
// ARMC. Not calculated where the house system fails at that latitude.
struct Houses {
  bool calculated = false;
  std::array<double, 33> placement{};  // 25 to 32
  double armc = 0;
};
Houses houses_from_midheaven(double midheaven, double julian_day, double latitude, int house_system,
                             bool sidereal);

}  // namespace quor::calculation
