#include "calculation/birth_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lib/picture.h"

namespace quor::calculation {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of a plain number text: sign, whole digits, fraction digits.
struct NumberParts {
  bool negative = false;
  std::string_view whole, fraction;
};

std::optional<NumberParts> number_parts(std::string_view text, bool plus_allowed) {
  NumberParts parts;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || (plus_allowed && text[at] == '+'))) {
    parts.negative = text[at] == '-';
    ++at;
  }
  const std::size_t whole_begin = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  parts.whole = text.substr(whole_begin, at - whole_begin);
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t fraction_begin = at;
    while (at < text.size() && is_digit(text[at])) ++at;
    parts.fraction = text.substr(fraction_begin, at - fraction_begin);
  }
  if (at != text.size() || (parts.whole.empty() && parts.fraction.empty())) return std::nullopt;
  return parts;
}

// Digits as a whole number; a long run of digits is held at a large value.
long long digits_value(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > 1'000'000'000) return 1'000'000'000;
  }
  return value;
}

// Hours, minutes and seconds from "HH.MMSS" parts: the digits after the
// point are minutes and seconds, two each ("9.1" is 9:10).
struct Clock {
  long long hours;
  int minutes, seconds;
};
std::optional<Clock> clock_parts(const NumberParts& parts) {
  if (parts.fraction.size() > 4) return std::nullopt;
  std::string fraction(parts.fraction);
  fraction.resize(4, '0');
  const Clock clock{digits_value(parts.whole), (fraction[0] - '0') * 10 + (fraction[1] - '0'),
                    (fraction[2] - '0') * 10 + (fraction[3] - '0')};
  if (clock.minutes >= 60 || clock.seconds >= 60) return std::nullopt;
  return clock;
}

std::string two_digits(long long value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

constexpr std::int64_t kDay = 86400;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::optional<int> whole_number(std::string_view text) {
  const auto parts = number_parts(text, false);
  if (!parts || parts->negative || parts->whole.empty()) return std::nullopt;
  for (char c : parts->fraction) {
    if (c != '0') return std::nullopt;
  }
  return static_cast<int>(digits_value(parts->whole));
}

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
  if (fraction.size() < 2) fraction.resize(2, '0');
  const double minutes =
      ((fraction[0] - '0') * 10 + (fraction[1] - '0')) + numeric_value("." + fraction.substr(2));
  if (minutes >= 60) return std::nullopt;
  const double degrees = static_cast<double>(digits_value(parts->whole));
  const double limit_degrees = std::floor(limit);
  const double limit_minutes = std::round((limit - limit_degrees) * 100);
  if (degrees > limit_degrees || (degrees == limit_degrees && minutes > limit_minutes)) {
    return std::nullopt;
  }
  const double decimal = degrees + minutes / 60;
  return parts->negative ? -decimal : decimal;
}

std::optional<double> zone_hours(std::string_view text) {
  const auto parts = number_parts(text, true);
  if (!parts) return std::nullopt;
  const auto clock = clock_parts(*parts);
  if (!clock) return std::nullopt;
  const long long seconds = clock->hours * 3600 + clock->minutes * 60 + clock->seconds;
  if (seconds > static_cast<long long>(kZoneLimit * 3600)) return std::nullopt;
  const double hours = static_cast<double>(seconds) / 3600;
  return parts->negative ? -hours : hours;
}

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

LocalZone zone_at_local_time(const TimeZone& zone, int year, int month, int day, int clock) {
  const LocalTime local = resolve_local_time(zone, civil_seconds(year, month, day, clock));
  LocalZone result;
  result.kind = local.kind;
  result.hours = -static_cast<double>(local.offset) / 3600;
  result.daylight_hours = -static_cast<double>(local.earlier_offset) / 3600;
  result.standard_hours = -static_cast<double>(local.later_offset) / 3600;
  return result;
}

bool zone_far_from_longitude(double zone_hours_west, double west_longitude_degrees) {
  return std::fabs(zone_hours_west - west_longitude_degrees / 15) > 3;
}

std::int64_t BirthData::greenwich_seconds() const {
  return civil_seconds(year, month, day, clock) + std::llround(zone * 3600);
}

double julian_day_of_seconds(double greenwich_seconds) {
  return 2440587.5 + greenwich_seconds / 86400.0;
}

double BirthData::julian_day() const {
  return julian_day_of_seconds(static_cast<double>(greenwich_seconds()));
}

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

std::string date_text(int year, int month, int day) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", month, day, year);
  return text;
}

std::string clock_text(int seconds) {
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

std::string zone_words(double hours_west) {
  const long long seconds = std::llround(std::fabs(hours_west) * 3600);
  std::string words = std::to_string(seconds / 3600) + "h" + two_digits(seconds / 60 % 60) + "m";
  if (seconds % 60 != 0) words += two_digits(seconds % 60) + "s";
  if (seconds == 0) return words;
  return words + (hours_west < 0 ? " East" : " West");
}

std::string universal_time_text(const BirthData& data) {
  const std::int64_t greenwich = data.greenwich_seconds();
  const std::int64_t local_midnight = civil_seconds(data.year, data.month, data.day, 0);
  const std::int64_t days = floor_div(greenwich, kDay) - floor_div(local_midnight, kDay);
  std::string text = clock_text(static_cast<int>(greenwich - floor_div(greenwich, kDay) * kDay));
  if (days < 0) text += " The Day Before";
  if (days > 0) text += " The Day After";
  return text;
}

}  // namespace quor::calculation
