/*
 * Turns typed hours into values, and values into clock, date and zone texts. A typed zone passes
 * from number_parts through clock_parts to zone_hours, and input that fits no clock ends the chain
 * with an empty optional. Stored hours are rounded to whole seconds before they are split, so no
 * text can show 60 seconds.
 */
#include "common/time_texts.h"

#include <cmath>

namespace quor {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<NumberParts> number_parts(std::string_view text, bool plus_allowed) {
  NumberParts parts;
  // One pass takes sign, whole digits, point and fraction, and anything left over refuses the
  // text. "-5.30" gives negative, "5" and "30"; "5." and ".5" pass, "." does not. The parts are
  // views, so the text must outlive them.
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

long long digits_value(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so value never passes 10,000,000,009 and the hours times 3600 in
    // zone_hours cannot overflow.
    if (value > 1'000'000'000) return 1'000'000'000;
  }
  return value;
}

std::optional<ClockParts> clock_parts(const NumberParts& parts) {
  if (parts.fraction.size() > 4) return std::nullopt;
  std::string fraction(parts.fraction);
  // The size check has to come first, since resize would cut a longer text. "3" becomes "3000", 30
  // minutes; "05" becomes "0500", 5 minutes.
  fraction.resize(4, '0');
  const ClockParts clock{digits_value(parts.whole), (fraction[0] - '0') * 10 + (fraction[1] - '0'),
                         (fraction[2] - '0') * 10 + (fraction[3] - '0')};
  if (clock.minutes >= 60 || clock.seconds >= 60) return std::nullopt;
  return clock;
}

std::optional<double> zone_hours(std::string_view text) {
  const auto parts = number_parts(text, true);
  if (!parts) return std::nullopt;
  const auto clock = clock_parts(*parts);
  if (!clock) return std::nullopt;
  const long long seconds = clock->hours * 3600 + clock->minutes * 60 + clock->seconds;
  // "14.00" is 50400 seconds and passes, "14.0001" is one more and does not. The sign is applied
  // afterwards, so the limit holds both ways.
  if (seconds > static_cast<long long>(kZoneLimit * 3600)) return std::nullopt;
  const double hours = static_cast<double>(seconds) / 3600;
  return parts->negative ? -hours : hours;
}

std::string two_digits(long long value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string clock_text(int seconds) {
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

std::string date_text(int year, int month, int day) {
  return two_digits(month) + "/" + two_digits(day) + "/" + std::to_string(year);
}

std::string zone_words(double hours_west) {
  // Rounding comes before the split: 4.9999999 hours becomes 18000 seconds and reads 5h00m.
  const long long seconds = std::llround(std::fabs(hours_west) * 3600);
  std::string words = std::to_string(seconds / 3600) + "h" + two_digits(seconds / 60 % 60) + "m";
  if (seconds % 60 != 0) words += two_digits(seconds % 60) + "s";
  if (seconds == 0) return words;
  return words + (hours_west < 0 ? " East" : " West");
}

std::optional<std::string> stored_time_text(double hours) {
  // The negated test also refuses NaN, for which both comparisons are false.
  if (!(hours >= 0 && hours <= 24)) return std::nullopt;
  const std::string text = clock_text(static_cast<int>(std::lround(hours * 3600.0)));
  return text[0] == '0' ? text.substr(1) : text;
}

std::optional<std::string> stored_zone_text(double hours_west) {
  if (!(std::fabs(hours_west) <= 24)) return std::nullopt;
  return zone_words(hours_west);
}

}  // namespace quor
