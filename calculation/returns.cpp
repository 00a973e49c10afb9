/*
 * Finds when the Sun or the Moon comes back to its natal longitude. natal_longitude settles the
 * longitude and zodiac to aim at, find_return searches forward from a start, and solar_return and
 * lunar_return only choose that start from the calendar.
 */
#include "calculation/returns.h"

#include "calculation/chart.h"
#include "calculation/time_zone.h"

namespace quor::calculation {

namespace {

constexpr double kUnixEpoch = 2440587.5;

double julian_day_of_date(int year, int month, int day) {
  return kUnixEpoch + static_cast<double>(civil_seconds(year, month, day, 0)) / 86400;
}

}  // namespace

NatalLongitude natal_longitude(const ChartRecord& natal, int body) {
  NatalLongitude result;
  // Zodiac and Julian day are set before any refusal, since progress reads the birth moment even
  // then.
  result.sidereal = stored_sidereal(natal);
  result.julian_day = chart_julian_day(natal);
  if (body < 1 || body > kLastBody || !(natal.Placement[body] > 0)) return result;
  // The ephemeris must reach the birth, whichever longitude is taken.
  const BodyPosition position = body_position(body, result.julian_day, result.sidereal);
  if (position.outcome != Outcome::calculated) {
    result.outcome = position.outcome;
    return result;
  }
  result.outcome = Outcome::calculated;
  result.recalculated = written_by_calculation(natal);
  result.longitude =
      result.recalculated ? position.longitude : static_cast<double>(natal.Placement[body]);
  return result;
}

ReturnMoment find_return(const ChartRecord& natal, int body, double after) {
  ReturnMoment found;
  found.natal = natal_longitude(natal, body);
  if (found.natal.outcome != Outcome::calculated) {
    found.outcome = found.natal.outcome;
    return found;
  }
  const Crossing crossing =
      moment_at_longitude(body, found.natal.longitude, after, found.natal.sidereal);
  found.outcome = crossing.outcome;
  found.julian_day = crossing.julian_day;
  return found;
}

ReturnMoment solar_return(const ChartRecord& natal, int year) {
  int day = natal.Day;
  if (natal.Month == 2 && day == 29 && !leap_year(year)) day = 28;
  const int month = natal.Month >= 1 && natal.Month <= 12 ? natal.Month : 1;
  // Keeps the day within the month, so a stored 31 in a month of 30 days becomes 30.
  day = std::max(1, std::min(day, days_in_month(year, month)));
  // The Sun can reach its place somewhat before the birthday, hence the earlier start: for 10 May
  // the search begins on 7 May.
  return find_return(natal, kSun, julian_day_of_date(year, month, day) - 3);
}

ReturnMoment lunar_return(const ChartRecord& natal, int year, int month, double zone_hours_west) {
  // Midnight in a zone 5 hours West is 05:00 UT, so the hours are added.
  return find_return(natal, kMoon, julian_day_of_date(year, month, 1) + zone_hours_west / 24);
}

}  // namespace quor::calculation
