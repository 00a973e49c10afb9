/*
 * Carries a chart from checked birth data to an ephemeris request, from the calculated positions
 * to a stored record, and from a record back to its moment, zodiac, house system and place. The
 * request takes decimal degrees with longitude East, while the record keeps the place as typed.
 * Reading back depends on what chart_record wrote: Aux1 is believed only if it agrees with the
 * date, time and zone fields, and Aux2 marks the zodiac. A change to those fields must therefore
 * be made on both sides.
 */
#include "calculation/chart.h"

#include <cmath>

#include "lib/picture.h"

namespace quor::calculation {

namespace {

constexpr float kPresentZero = 0.00001f;
constexpr double kUnixEpoch = 2440587.5;  // Julian day of 1970-01-01 00:00 UT

bool switch_on(std::string_view value) { return value == "Y" || value == "y"; }

}  // namespace

// The values are matched by position to asteroids, cusps and uranians; reordering the struct would
// still compile but swap the switches. Anything but a single "Y" or "y" counts as off.
Switches switches_of(const UserDefaults& defaults) {
  return {switch_on(defaults[4]), switch_on(defaults[5]), switch_on(defaults[6])};
}

ChartRequest chart_request(const BirthData& data, const Switches& switches) {
  ChartRequest request;
  request.julian_day = data.julian_day();
  request.east_longitude = data.east_longitude;
  request.latitude = data.latitude;
  request.house_system = data.house_system;
  request.sidereal = data.sidereal;
  request.asteroids = switches.asteroids;
  request.uranians = switches.uranians;
  request.cusps = switches.cusps;
  return request;
}

ChartRecord chart_record(const BirthData& data, const ChartPositions& positions) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text(data.name, kNameWidth);
  const RecordDate date = record_date(data);
  chart.Year = static_cast<std::int16_t>(date.year);
  chart.Month = static_cast<std::int16_t>(date.month);
  chart.Day = static_cast<std::int16_t>(date.day);
  chart.Time = static_cast<float>(date.hours);
  chart.Longitude = data.longitude_typed;
  chart.Latitude = data.latitude_typed;
  chart.ChartType = "G";
  // house_system must be from 1 to 9 here, as it indexes the list without a check.
  chart.HouseSystem = fit_text(kHouseSystems[data.house_system - 1].name, kHouseSystemWidth);
  chart.Zone = static_cast<float>(data.zone);
  const auto& calculated = positions.calculated;
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    if (!calculated[placement]) continue;
    // Narrowed before it is reduced: a double just under 360 can round up to 360 as a single,
    // which the reduction then still sees.
    const float longitude = reduce360(static_cast<float>(positions.placement[placement]));
    chart.Placement[placement] = longitude > 0 ? longitude : kPresentZero;
  }
  chart.Aux1 = positions.julian_day;
  // The flags must have their full length before the loop writes into them; body 1 is at index 0.
  chart.RetroFlag = std::string(kBodyCount, ' ');
  for (int body = 1; body <= kBodyCount; ++body) {
    if (!calculated[body]) continue;
    chart.BodyAux[body] = static_cast<float>(positions.speed[body]);
    if (positions.speed[body] < 0) chart.RetroFlag[body - 1] = 'R';
  }
  chart.Aux2 = data.sidereal ? positions.ayanamsa : 0.0;
  chart.Aux3 = positions.armc;
  return chart;
}

// A Time of 24.0 simply adds a whole day, so the record of a midnight chart, dated the day before,
// gives the same moment as the date typed.
double julian_day_of_fields(const ChartRecord& chart) {
  const double midnight =
      kUnixEpoch +
      static_cast<double>(civil_seconds(chart.Year, chart.Month, chart.Day, 0)) / 86400;
  return midnight + (static_cast<double>(chart.Time) + static_cast<double>(chart.Zone)) / 24;
}

bool written_by_calculation(const ChartRecord& chart) {
  if (chart.ChartType != "G" && chart.ChartType != "g") return false;
  // Checked before the fields are turned into a Julian day, so an impossible month never reaches
  // that sum.
  if (chart.Month < 1 || chart.Month > 12 || chart.Day < 1 || chart.Day > 31) return false;
  if (!std::isfinite(chart.Aux1) || chart.Aux1 <= 0) return false;
  // The second of tolerance absorbs the rounding of Time and Zone, which are stored as singles.
  return std::fabs(chart.Aux1 - julian_day_of_fields(chart)) <= 1.0 / 86400;
}

double chart_julian_day(const ChartRecord& chart) {
  return written_by_calculation(chart) ? chart.Aux1 : julian_day_of_fields(chart);
}

bool stored_sidereal(const ChartRecord& chart) { return chart.Aux2 != 0; }

// The inverse of the name lookup in chart_record; apart from trailing blanks the name must match
// exactly, capitals included.
std::optional<int> house_system_number(std::string_view stored_name) {
  while (!stored_name.empty() && stored_name.back() == ' ') stored_name.remove_suffix(1);
  for (int number = 1; number <= 9; ++number) {
    if (kHouseSystems[number - 1].name == stored_name) return number;
  }
  return std::nullopt;
}

double decimal_degrees(float degrees_minutes) {
  // The minutes as written: 51.30 is 51 degrees 30 minutes, read from the
  // decimal digits so that the single's error does not change a minute.
  const double value = std::fabs(static_cast<double>(degrees_minutes));
  // The small addition keeps a single just below a whole degree from losing that degree; the
  // minutes may then come out slightly negative and are raised to 0. For 51.30, held as about
  // 51.2999992, the minutes are 29.99992, rounded to 30, and the result is 51.5.
  const double degrees = std::floor(value + 1e-5);
  // The minutes to a thousandth, below which a single holds no digits.
  const double minutes = std::round((value - degrees) * 100 * 1e3) / 1e3;
  const double decimal = degrees + std::max(0.0, minutes) / 60;
  return degrees_minutes < 0 ? -decimal : decimal;
}

LocalMoment local_moment(double julian_day, double zone_hours_west) {
  const double local = (julian_day - kUnixEpoch) * 86400 - zone_hours_west * 3600;
  // Rounded before the split into date and clock, so half a second before midnight carries into
  // the next day instead of giving a clock of 86400.
  const CivilTime time = civil_time(std::llround(local));
  return {time.year, time.month, time.day, time.seconds_of_day};
}

double zone_hours_at(const TimeZone& zone, double julian_day) {
  // Rounded down, also before 1970, so that a change of offset is not applied before its second
  // has come.
  const auto greenwich = static_cast<std::int64_t>(std::floor((julian_day - kUnixEpoch) * 86400));
  return -static_cast<double>(zone.offset_at(greenwich)) / 3600;
}

}  // namespace quor::calculation
