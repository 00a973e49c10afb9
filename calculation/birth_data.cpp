/*
 * Turns the typed texts of a date, a time, a zone and a place into checked numbers, and a checked
 * set of them into one moment. The readers report a refusal in what they return, so a caller must
 * look at that before using the values. Zones are kept in hours West: local time plus the zone
 * gives Greenwich time, and the database's offsets, counted East, change sign on the way in. The
 * Julian day and the Universal Time text both start from greenwich_seconds, so they agree on the
 * moment.
 */
#include "calculation/birth_data.h"

#include <cmath>
#include <cstdlib>

#include "lib/picture.h"

namespace quor::calculation {

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds down where C++ division rounds toward zero, since seconds before 1970 are negative: for
// -1 and 86400 the quotient is 0 with a remainder, the signs differ, and the result is -1, the day
// before. b must not be 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::optional<int> whole_number(std::string_view text) {
  const auto parts = number_parts(text, false);
  if (!parts || parts->negative || parts->whole.empty()) return std::nullopt;
  // Zeros after the point pass, so "12.0" is 12 while "12.5" is refused.
  for (char c : parts->fraction) {
    if (c != '0') return std::nullopt;
  }
  return static_cast<int>(digits_value(parts->whole));
}

// Stops at the first part refused; parts accepted before it stay filled in and the later ones stay
// 0.
TypedDate read_date(std::string_view month_text, std::string_view day_text,
                    std::string_view year_text) {
  TypedDate date;
  auto refused = [&](TypedDate::Part part, std::string message) {
    date.refused = part;
    date.message = std::move(message);
    return date;
  };
  const auto month = whole_number(month_text);
  if (!month || *month < 1 || *month > 12)
    return refused(TypedDate::Part::month, std::string(kMonthRange));
  date.month = *month;
  // The day is checked against its month once the year is known; a day
  // beyond 31 is refused at once.
  const auto day = whole_number(day_text);
  const auto year = whole_number(year_text);
  // The year is read early but refused last. With no usable year, 29 February passes the day check
  // against 2000 and the year is then refused; with 2023 the day itself is refused.
  const int year_for_days = year && *year >= kFirstYear && *year <= kLastYear ? *year : 2000;
  const int days = days_in_month(year_for_days, date.month);
  if (!day || *day < 1 || *day > days) {
    return refused(TypedDate::Part::day, std::string(kDayRangeStart) + number_text(days) + ".");
  }
  date.day = *day;
  if (!year || *year < kFirstYear || *year > kLastYear) {
    return refused(TypedDate::Part::year, std::string(kYearRange));
  }
  date.year = *year;
  return date;
}

int refused_field(const TypedDate& date, const DateFields& fields) {
  switch (date.refused) {
    case TypedDate::Part::month:
      return fields.month;
    case TypedDate::Part::day:
      return fields.day;
    case TypedDate::Part::year:
      return fields.year;
    case TypedDate::Part::none:
      break;
  }
  return 0;
}

// "9.15" gives 9 * 3600 + 15 * 60 = 33300. "24.00" gives 86400, the end of the day, and "24.0001"
// is refused.
std::optional<int> clock_seconds(std::string_view text) {
  const auto parts = number_parts(text, false);
  if (!parts || parts->negative) return std::nullopt;
  const auto clock = clock_parts(*parts);
  if (!clock || clock->hours > 24) return std::nullopt;
  if (clock->hours == 24 && (clock->minutes != 0 || clock->seconds != 0)) return std::nullopt;
  return static_cast<int>(clock->hours * 3600 + clock->minutes * 60 + clock->seconds);
}

std::optional<double> degrees_minutes(std::string_view text, double limit) {
  const auto parts = number_parts(text, false);
  if (!parts) return std::nullopt;
  // Minutes from the digits themselves, so that 51.30 is exactly 51 30'.
  std::string fraction(parts->fraction);
  // "51.3" means 51 30', so a short fraction is filled with zeros on the right; the two digits
  // read next and substr(2) also need this length.
  if (fraction.size() < 2) fraction.resize(2, '0');
  const double minutes =
      ((fraction[0] - '0') * 10 + (fraction[1] - '0')) + numeric_value("." + fraction.substr(2));
  if (minutes >= 60) return std::nullopt;
  const double degrees = static_cast<double>(digits_value(parts->whole));
  const double limit_degrees = std::floor(limit);
  // Rounded because 66.33 - 66 is not exactly 0.33 in binary, and 33 typed minutes could otherwise
  // exceed a limit of 32.99... The limit is held against the size without its sign.
  const double limit_minutes = std::round((limit - limit_degrees) * 100);
  if (degrees > limit_degrees || (degrees == limit_degrees && minutes > limit_minutes)) {
    return std::nullopt;
  }
  const double decimal = degrees + minutes / 60;
  // The sign comes from the text, not from the degrees, so "-0.30" becomes -0.5.
  return parts->negative ? -decimal : decimal;
}

// One letter anywhere makes the text a name, with no second try as a number. Exactly one of hours,
// zone and refusal is set on return.
TypedZone read_zone(std::string_view text, std::string_view database) {
  TypedZone typed;
  if (text.empty()) {
    typed.refusal = kZoneForm;
    return typed;
  }
  bool letters = false;
  for (char c : text) letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (!letters) {
    typed.hours = zone_hours(text);
    if (!typed.hours) typed.refusal = kZoneForm;
    return typed;
  }
  typed.zone = find_zone(text, database);
  if (!typed.zone) typed.refusal = kZoneNotFound;
  return typed;
}

// An offset of -18000 seconds becomes 5 hours West. All three hour fields are filled whatever the
// kind, so the caller must choose by kind.
LocalZone zone_at_local_time(const TimeZone& zone, int year, int month, int day, int clock) {
  const LocalTime local = resolve_local_time(zone, civil_seconds(year, month, day, clock));
  LocalZone result;
  result.kind = local.kind;
  result.hours = -static_cast<double>(local.offset) / 3600;
  result.daylight_hours = -static_cast<double>(local.earlier_offset) / 3600;
  result.standard_hours = -static_cast<double>(local.later_offset) / 3600;
  return result;
}

// A zone of 5 with a longitude of -75 gives 5 - (-5) = 10, which is far; a difference of exactly 3
// is not.
bool zone_far_from_longitude(double zone_hours_west, double west_longitude_degrees) {
  return std::fabs(zone_hours_west - west_longitude_degrees / 15) > 3;
}

std::int64_t BirthData::greenwich_seconds() const {
  // Rounded, as a zone with minutes may be an inexact fraction of an hour and cutting it off could
  // lose a second.
  return civil_seconds(year, month, day, clock) + std::llround(zone * 3600);
}

double julian_day_of_seconds(double greenwich_seconds) {
  return 2440587.5 + greenwich_seconds / 86400.0;
}

double BirthData::julian_day() const {
  return julian_day_of_seconds(static_cast<double>(greenwich_seconds()));
}

// 1 March 2024 at 0 becomes 29 February at 24.0. The month and year step back before the days are
// looked up, so that the length is that of the earlier month.
RecordDate record_date(const BirthData& data) {
  if (data.clock != 0) {
    return {data.year, data.month, data.day, data.clock / 3600.0};
  }
  int year = data.year, month = data.month, day = data.day - 1;
  if (day < 1) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    day = days_in_month(year, month);
  }
  return {year, month, day, 24.0};
}

std::string universal_time_text(const BirthData& data) {
  const std::int64_t greenwich = data.greenwich_seconds();
  const std::int64_t local_midnight = civil_seconds(data.year, data.month, data.day, 0);
  // Both days are counted from 1970, so month and year ends need no special case: 23:00 in a zone
  // of 5 is 04:00 with a difference of 1, the day after.
  const std::int64_t days = floor_div(greenwich, kDay) - floor_div(local_midnight, kDay);
  std::string text = clock_text(static_cast<int>(greenwich - floor_div(greenwich, kDay) * kDay));
  if (days < 0) text += " The Day Before";
  if (days > 0) text += " The Day After";
  return text;
}

}  // namespace quor::calculation
