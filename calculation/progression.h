// Secondary progression, a day for a year: the chart of the moment that
// lies as many days after the birth as tropical years lie between the birth
// and a target date.
#pragma once

#include <string_view>

#include "calculation/ephemeris.h"
#include "common/chart_record.h"

namespace quor::calculation {

inline constexpr double kTropicalYear = 365.24219;  // days

// What a form says of a date progressed to that lies before the birth.
inline constexpr std::string_view kBeforeBirth = "That Date Lies Before The Birth.";

struct Progression {
  enum class Refusal {
    none,
    no_sun,             // the natal chart has no Sun placement
    before_birth,       // the target moment lies before the birth
    outside_ephemeris,  // the birth or the progressed moment lies beyond the files
    ephemeris_missing,
  } refusal = Refusal::none;
  double birth_julian_day = 0;       // UT
  double target_julian_day = 0;      // UT
  double progressed_julian_day = 0;  // UT
  // The progressed chart: every body the natal chart has (placement above
  // 0), with its daily motion, at the progressed moment, in the natal
  // zodiac; the Midheaven by solar arc, the Ascendant, Vertex and cusps
  // (those the natal chart has) rebuilt from it at the birth latitude.
  ChartPositions positions;
  double natal_sun = 0, natal_midheaven = 0;  // what the arc was added to
  double solar_arc = 0;                       // progressed Sun - natal Sun, -180 to 180
  int house_system = 9;                       // the houses rebuilt, 1 to 9
  // The natal houses could not be rebuilt from a Midheaven (a name not on
  // the house list, or a system that fails at the latitude): Meridian
  // houses stand in for them.
  bool meridian_houses = false;
};

// The progression of a stored chart to a date (Gregorian). The target
// moment is that date at the birth's local clock time in the natal zone
// (24.00 is 0.00 at the start of the day). The natal Sun and Midheaven are
// recalculated from the chart's Julian day when a calculation wrote it,
// else the stored placements.
Progression progress(const ChartRecord& natal, int year, int month, int day);

}  // namespace quor::calculation
