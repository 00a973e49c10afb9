// Hours and minutes as the forms take them and the displays show them: a
// typed "HH.MMSS" read into its parts, a zone typed as hours and minutes,
// and a clock time and a zone written out ("09:15:45", "5h30m East"). The
// calculating programs check birth data with them (calculation/), and the
// programs that only show or keep such values use the same texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// The parts of a plain number text: sign, whole digits, fraction digits.
// Nothing for any other character, or for no digit at all.
struct NumberParts {
  bool negative = false;
  std::string_view whole, fraction;
};
std::optional<NumberParts> number_parts(std::string_view text, bool plus_allowed);

// Digits as a whole number; a long run of digits is held at a large value.
long long digits_value(std::string_view digits);

// Hours, minutes and seconds from "HH.MMSS" parts: the digits after the
// point are minutes and seconds, two each ("9.1" is 9:10). Nothing for more
// than four of them, or minutes or seconds of 60 and more.
struct ClockParts {
  long long hours;
  int minutes, seconds;
};
std::optional<ClockParts> clock_parts(const NumberParts& parts);

// The farthest a zone lies from Greenwich, in hours.
inline constexpr double kZoneLimit = 14;

// A zone typed as hours and minutes like the local time, West positive:
// "5.30" is 5.5 hours West, "-5.30" 5.5 hours East, "+5" 5 hours West,
// "-9.3" 9 h 30 min East; minutes and seconds below 60, -14.00 to 14.00.
// Decimal hours.
std::optional<double> zone_hours(std::string_view text);

// A number from 0 to 99 as two digits: "03".
std::string two_digits(long long value);
// 09:15:45
std::string clock_text(int seconds);
// 03/14/2025: month, day and year, the first two with a leading zero.
std::string date_text(int year, int month, int day);
// A zone in words: "5h30m East", "5h00m West", "0h09m21s East", "0h00m".
std::string zone_words(double hours_west);

// A stored chart's local time (decimal hours) as the clock showed it,
// without a leading zero ("9:15:45"), and its zone (hours West) in words;
// nothing for a value no clock or zone can have (a corrupt record), which
// the caller shows as the number it is.
std::optional<std::string> stored_time_text(double hours);
std::optional<std::string> stored_zone_text(double hours_west);

}  // namespace quor
