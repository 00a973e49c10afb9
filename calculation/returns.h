// Returns: the moment after a start at which the Sun (solar return) or the
// Moon (lunar return) comes back to its place in a natal chart.
#pragma once

#include "calculation/ephemeris.h"
#include "common/chart_record.h"

namespace quor::calculation {

// The natal longitude of a body of a stored chart, in the chart's own
// zodiac: recalculated from its Julian day when a calculation wrote the
// chart (exact, not limited by the 4-byte stored value), else the stored
// placement. Refused (not calculated) when the chart has no such placement
// (not above 0), or the ephemeris does not reach the chart's date.
struct NatalLongitude {
  Outcome outcome = Outcome::essential_failed;  // essential_failed: no placement
  double longitude = 0;
  double julian_day = 0;  // of the birth, UT
  bool sidereal = false;
  bool recalculated = false;
};
NatalLongitude natal_longitude(const ChartRecord& natal, int body);

struct ReturnMoment {
  // calculated; essential_failed: the chart has no such placement;
  // outside_ephemeris: the chart's date or the return lies beyond the files.
  Outcome outcome = Outcome::essential_failed;
  double julian_day = 0;  // the return, UT
  NatalLongitude natal;
};

// The first return of a body (kSun or kMoon) after a moment (UT).
ReturnMoment find_return(const ChartRecord& natal, int body, double after);

// The solar return of a year: the first return after three days before the
// birthday (the stored month and day; 29 February is 28 February in other
// years) at 00:00 UT of that year, so that it falls within a day of the
// birthday.
ReturnMoment solar_return(const ChartRecord& natal, int year);

// The first lunar return from the first day of a month (00:00 in a zone,
// hours West).
ReturnMoment lunar_return(const ChartRecord& natal, int year, int month, double zone_hours_west);

}  // namespace quor::calculation
