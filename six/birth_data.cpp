/*
 * Turns the texts of the chart form into one checked set of birth data, or into the first field to
 * correct and its message. Number texts are split into their digits first, so that minutes and
 * seconds come from what was typed. check_birth_data takes the fields in order, and the zone step
 * needs the date and clock already accepted, because a named zone is resolved for that very
 * moment. Greenwich time, the Julian day and the record's date are derived from the checked data
 * afterwards.
 */
#include "six/birth_data.h"

#include <cmath>

#include "lib/picture.h"
#include "six/time_zone.h"

namespace quor::six {

namespace {

constexpr double kLongitudeLimit = 180;
constexpr double kLatitudeLimit = 66.33;  // 66 degrees 33 minutes, the polar circles
constexpr double kZoneLimit = 14;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of a plain number text: sign, whole digits, fraction digits.
struct NumberParts {
  bool negative = false;
  // Both are views into the caller's text, which must outlive them.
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
  // The whole text must be used up: "5.", ".5" and "-5" pass, while ".", "-", "1.2.3" and " 5" are
  // refused.
  if (at != text.size() || (parts.whole.empty() && parts.fraction.empty())) return std::nullopt;
  return parts;
}

// Digits as a whole number; a long run of digits is held at a large value.
long long digits_value(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Stopping here keeps the next multiplication far from overflow and lets the result fit an
    // int. An empty run gives 0, so the time ".30" is half past midnight.
    if (value > 1'000'000'000) return 1'000'000'000;
  }
  return value;
}

// Takes "12", "12." and "12.0" as 12; "12.5", "-1" and ".0" are refused.
std::optional<int> whole_number(std::string_view text) {
  const auto parts = number_parts(text, false);
  if (!parts || parts->negative || parts->whole.empty()) return std::nullopt;
  for (char c : parts->fraction) {
    if (c != '0') return std::nullopt;
  }
  return static_cast<int>(digits_value(parts->whole));
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

Refusal refuse(int field, std::string_view message) { return {field, std::string(message)}; }

}  // namespace

std::optional<double> plain_number(std::string_view text, bool plus_allowed) {
  if (!number_parts(text, plus_allowed)) return std::nullopt;
  return numeric_value(text.front() == '+' ? text.substr(1) : text);
}

std::optional<int> clock_seconds(std::string_view text) {
  const auto parts = number_parts(text, false);
  if (!parts || parts->negative || parts->fraction.size() > 4) return std::nullopt;
  std::string fraction(parts->fraction);
  // Missing digits count as zeros on the right: the fraction of "9.1" becomes "1000", ten minutes
  // and no seconds, and the result is 9 * 3600 + 600 = 33000.
  fraction.resize(4, '0');
  const long long hours = digits_value(parts->whole);
  const int minutes = (fraction[0] - '0') * 10 + (fraction[1] - '0');
  const int seconds = (fraction[2] - '0') * 10 + (fraction[3] - '0');
  if (minutes >= 60 || seconds >= 60 || hours > 24) return std::nullopt;
  // Hour 24 stands only for the exact end of the day, 86400 seconds.
  if (hours == 24 && (minutes != 0 || seconds != 0)) return std::nullopt;
  return static_cast<int>(hours * 3600 + minutes * 60 + seconds);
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
  // The limit is in the typed form too: 66.33 splits into 66 degrees and 33 minutes. It is rounded
  // because the binary difference need not be exactly 0.33.
  const double limit_minutes = std::round((limit - limit_degrees) * 100);
  if (degrees > limit_degrees || (degrees == limit_degrees && minutes > limit_minutes)) {
    return std::nullopt;
  }
  const double decimal = degrees + minutes / 60;
  // The sign is kept apart from the degrees, since "-0.30" has zero degrees and must still give
  // -0.5.
  return parts->negative ? -decimal : decimal;
}

std::int64_t BirthData::greenwich_seconds() const {
  // The zone counts hours West, so it is added: 9:00 in zone 5 is 14:00 at Greenwich.
  return civil_seconds(year, month, day, clock) + std::llround(zone * 3600);
}

double BirthData::julian_day() const {
  // 2440587.5 is the Julian day of 1 January 1970 at 0 hours.
  return 2440587.5 + static_cast<double>(greenwich_seconds()) / 86400.0;
}

RecordDate record_date(const BirthData& data) {
  if (data.clock != 0) {
    return {data.year, data.month, data.day, data.clock / 3600.0};
  }
  // A clock of 0 on 1 March 2000 becomes 29 February at 24.0, and on 1 January 1800 it becomes 31
  // December 1799. A clock of 86400 has already been returned as 24.0 of its own date.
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

Checked check_birth_data(const FormValues& values, std::string_view zone_database) {
  auto value = [&](int field) -> const std::string& { return values[field - 1]; };
  Checked checked;
  auto refused = [&](int field, std::string_view message) {
    checked.refusal = refuse(field, message);
    return checked;
  };
  BirthData data;

  data.name = value(kNameField);
  if (trimmed(data.name).empty()) return refused(kNameField, kNameRequired);

  const auto month = whole_number(value(kMonthField));
  if (!month || *month < 1 || *month > 12) return refused(kMonthField, kMonthRange);
  data.month = *month;

  // The day is checked against its month once the year is known; a day
  // beyond 31 is refused at once.
  const auto day = whole_number(value(kDayField));
  const auto year = whole_number(value(kYearField));
  // With no usable year, the leap year 2000 gives February its full 29 days, so that a day of 29
  // passes here and the year is the field refused.
  const int year_for_days = year && *year >= 1800 && *year <= 2399 ? *year : 2000;
  const int days = days_in_month(year_for_days, data.month);
  if (!day || *day < 1 || *day > days) {
    return refused(kDayField, std::string(kDayRangeStart) + number_text(days) + ".");
  }
  data.day = *day;
  if (!year || *year < 1800 || *year > 2399) return refused(kYearField, kYearRange);
  data.year = *year;

  const auto clock = clock_seconds(value(kTimeField));
  if (!clock) return refused(kTimeField, kTimeForm);
  data.clock = *clock;

  const std::string zone_text = trimmed(value(kZoneField));
  if (const auto hours = plain_number(zone_text, true)) {
    if (std::fabs(*hours) > kZoneLimit) return refused(kZoneField, kZoneForm);
    data.zone = *hours;
  } else {
    bool letters = false;
    for (char c : zone_text) letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // A text such as "5-" is neither a number nor a possible name, so it gets the message on form
    // instead of a lookup.
    if (!letters) return refused(kZoneField, kZoneForm);
    const auto zone = find_zone(zone_text, zone_database);
    if (!zone) return refused(kZoneField, kZoneNotFound);
    const LocalTime local =
        resolve_local_time(*zone, civil_seconds(data.year, data.month, data.day, data.clock));
    if (local.kind == LocalTime::Kind::missing) {
      return refused(kTimeField, std::string(kTimeMissingStart) + zone->name + ".");
    }
    // Two offsets fit this time. A number in the zone field skips this branch and so settles which
    // one is meant.
    if (local.kind == LocalTime::Kind::twice) return refused(kTimeField, kTimeTwice);
    // The offset counts seconds East, the zone hours West: -18000 becomes 5.
    data.zone = -static_cast<double>(local.offset) / 3600.0;
    data.zone_name = zone->name;
  }

  const std::string longitude_text = trimmed(value(kLongitudeField));
  const auto longitude = degrees_minutes(longitude_text, kLongitudeLimit);
  if (!longitude) return refused(kLongitudeField, kLongitudeForm);
  data.longitude_typed = static_cast<float>(numeric_value(longitude_text));
  // The form counts West as positive and the calculation East, so "-2.20" becomes about 2.333,
  // while longitude_typed keeps -2.20.
  data.east_longitude = -*longitude;

  const std::string latitude_text = trimmed(value(kLatitudeField));
  const auto latitude = degrees_minutes(latitude_text, kLatitudeLimit);
  if (!latitude) return refused(kLatitudeField, kLatitudeForm);
  data.latitude_typed = static_cast<float>(numeric_value(latitude_text));
  data.latitude = *latitude;

  const std::string& house = value(kHouseField);
  if (house.size() != 1 || house[0] < '1' || house[0] > '9') {
    return refused(kHouseField, kHouseRange);
  }
  data.house_system = house[0] - '0';

  const std::string& zodiac = value(kZodiacField);
  if (zodiac != "T" && zodiac != "S" && zodiac != "t" && zodiac != "s") {
    return refused(kZodiacField, kZodiacChoice);
  }
  data.sidereal = zodiac == "S" || zodiac == "s";

  data.table = trimmed(value(kTableField));
  if (data.table.empty()) return refused(kTableField, kTableRequired);

  // The data is set only here, after the last check, so a refusal leaves it empty.
  checked.data = std::move(data);
  return checked;
}

}  // namespace quor::six
