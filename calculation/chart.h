// A calculated chart and its record: the request for checked birth data,
// the record filled from the positions (as every calculating program stores
// its charts, so that every other program reads them alike), and what a
// stored chart's record says back: its moment, zodiac, place and houses.
#pragma once

#include <optional>
#include <string_view>

#include "calculation/birth_data.h"
#include "calculation/ephemeris.h"
#include "common/chart_record.h"
#include "common/user_defaults.h"

namespace quor::calculation {

// The switches of the user's defaults: placements 12 to 16, 17 to 24 and
// the cusps 2 to 6 are calculated when their switch is "Y" (or "y").
struct Switches {
  bool asteroids = true, cusps = true, uranians = false;
};
Switches switches_of(const UserDefaults& defaults);

// The request to the ephemeris for checked birth data.
ChartRequest chart_request(const BirthData& data, const Switches& switches);

// The record of a calculated chart: birth data as typed (a chart at 00.00
// as 24.00 of the day before), "G", the house system's name, the Julian day
// of the positions in Aux1, daily motions in BodyAux with "R" where
// negative, the ayanamsa in Aux2 (0 tropical), the ARMC in Aux3, Reserved
// blank. A calculated longitude that would be stored as 0 is stored as
// 0.00001.
ChartRecord chart_record(const BirthData& data, const ChartPositions& positions);

// Whether a stored chart was filled by chart_record from a calculation:
// type "G" (or "g"), and an Aux1 that is the Julian day (UT) its Year,
// Month, Day, Time and Zone give, to within a second. Records of other
// programs hold something else in Aux1, or nothing (0).
bool written_by_calculation(const ChartRecord& chart);

// The Julian day (UT) of a stored chart: its Aux1 when a calculation wrote
// it (exact), else from Year, Month, Day, Time (decimal hours, 24.00 the
// end of the day) and Zone (hours West).
double chart_julian_day(const ChartRecord& chart);
// The same from the date, time and zone fields alone.
double julian_day_of_fields(const ChartRecord& chart);

// A stored chart is sidereal (Lahiri) when Aux2 is not 0.
bool stored_sidereal(const ChartRecord& chart);

// The house list's number (1 to 9) of a stored house system name (blanks
// after it ignored); nothing for a name not on the list ("Fixed").
std::optional<int> house_system_number(std::string_view stored_name);

// Degrees and minutes as stored (DDD.MM) in decimal degrees of the same
// sign.
double decimal_degrees(float degrees_minutes);

// A moment (UT) as the local date and clock of a zone (hours West), to the
// nearest second: the date and time a record of that moment stores.
struct LocalMoment {
  int year = 0, month = 0, day = 0;
  int clock = 0;  // seconds after midnight, 0 to 86399
};
LocalMoment local_moment(double julian_day, double zone_hours_west);

// A zone name's hours West in force at a moment (UT).
double zone_hours_at(const TimeZone& zone, double julian_day);

}  // namespace quor::calculation
