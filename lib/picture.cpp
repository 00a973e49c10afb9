#include "lib/picture.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace quor {
namespace {

// A non-negative number held exactly in decimal: value = digits x 10^exponent,
// digits without leading zeros (empty for zero).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

void strip_leading_zeros(Decimal& number) {
  const std::size_t first = number.digits.find_first_not_of('0');
  number.digits.erase(0, first == std::string::npos ? number.digits.size() : first);
}

void strip_trailing_zeros(Decimal& number) {
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.exponent;
  }
  if (number.digits.empty()) number.exponent = 0;
}

// Every finite double has a finite decimal expansion; fixed notation with as
// many decimals as the value has binary fraction digits writes it exactly.
Decimal exact_decimal(double magnitude) {
  Decimal number;
  if (magnitude == 0) return number;
  int binary_exponent = 0;
  std::frexp(magnitude, &binary_exponent);
  const int fraction_digits = std::max(0, DBL_MANT_DIG - binary_exponent);
  std::array<char, DBL_MAX_10_EXP + DBL_MANT_DIG - DBL_MIN_EXP + 8> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::fixed, fraction_digits);
  for (const char* c = text.data(); c != result.ptr; ++c) {
    if (*c != '.') number.digits.push_back(*c);
  }
  number.exponent = -fraction_digits;
  strip_leading_zeros(number);
  strip_trailing_zeros(number);
  return number;
}

// Adds one unit in the last place of a digit string ("999" gives "1000").
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Rounds half away from zero to a multiple of 10^place. The digit just
// below the place decides: a first dropped digit of 5 or more is at least
// half, since the expansion is exact.
void round_at(Decimal& number, int place) {
  if (number.digits.empty() || number.exponent >= place) return;
  const int dropped = place - number.exponent;
  const int kept = static_cast<int>(number.digits.size()) - dropped;
  if (kept < 0) {
    number = Decimal{};
    return;
  }
  const bool up = number.digits[kept] >= '5';
  number.digits.resize(kept);
  number.exponent = place;
  if (up) increment(number.digits);
  strip_leading_zeros(number);
  strip_trailing_zeros(number);
}

// Position of the decimal point after the first digit: value = 0.digits x 10^point.
int point_of(const Decimal& number) {
  return static_cast<int>(number.digits.size()) + number.exponent;
}

void round_significant(Decimal& number, int significant) {
  if (number.digits.empty()) return;
  round_at(number, point_of(number) - significant);
}

// The whole-number digits of a decimal that holds an integer ("0" for zero).
std::string integer_digits(const Decimal& number) {
  if (number.digits.empty()) return "0";
  return number.digits + std::string(static_cast<std::size_t>(number.exponent), '0');
}

double power_of_ten(int exponent) {
  double power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// ---- Pictures -------------------------------------------------------------

enum class FieldKind { none, number, text, first_character };

struct Field {
  FieldKind kind = FieldKind::none;
  std::size_t length = 0;  // characters of the picture, and of the output
  int decimals = 0;
  bool point = false;
  bool commas = false;
};

Field field_at(std::string_view picture, std::size_t at) {
  Field field;
  const char c = picture[at];
  if (c == '!') {
    field.kind = FieldKind::first_character;
    field.length = 1;
  } else if (c == '\\') {
    std::size_t end = at + 1;
    while (end < picture.size() && picture[end] == ' ') ++end;
    if (end < picture.size() && picture[end] == '\\') {
      field.kind = FieldKind::text;
      field.length = end - at + 1;
    }
  } else if (c == '#' || (c == '.' && at + 1 < picture.size() && picture[at + 1] == '#')) {
    field.kind = FieldKind::number;
    std::size_t end = at;
    while (end < picture.size() && (picture[end] == '#' || picture[end] == ',')) {
      if (picture[end] == ',') field.commas = true;
      ++end;
    }
    if (end < picture.size() && picture[end] == '.') {
      field.point = true;
      ++end;
      while (end < picture.size() && picture[end] == '#') {
        ++field.decimals;
        ++end;
      }
    }
    field.length = end - at;
  }
  return field;
}

std::string group_thousands(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

// The magnitude of a value scaled to the shown decimals and rounded to a
// whole number, in decimal, with its sign; special names a value that is
// not a number at all.
struct Scaled {
  Decimal magnitude;
  bool negative = false;
  const char* special = nullptr;  // text for NaN and the infinities
};

template <typename Real>
Scaled scale_real(Real value, int decimals) {
  constexpr int significant = std::is_same_v<Real, float> ? 7 : 16;
  Scaled scaled;
  scaled.negative = value < 0;
  if (std::isnan(value)) {
    scaled.special = "NAN";
    return scaled;
  }
  if (std::isinf(value)) {
    scaled.special = "INF";
    return scaled;
  }
  // Scaling and the rounding to the value's own precision come before the
  // final rounding, so a single 2.675 (stored as 2.67499995) becomes 267.5
  // and shows 2.68, as typed; rounding the binary value would give 2.67.
  const double product = static_cast<double>(value) * power_of_ten(decimals);
  const Real in_precision = static_cast<Real>(product);
  if (std::isfinite(in_precision)) {
    scaled.magnitude = exact_decimal(std::fabs(static_cast<double>(in_precision)));
  } else {
    scaled.magnitude = exact_decimal(std::fabs(static_cast<double>(value)));
    if (!scaled.magnitude.digits.empty()) scaled.magnitude.exponent += decimals;
  }
  round_at(scaled.magnitude, 0);
  // A real never shows more digits than its precision holds; further
  // positions are zeros.
  if (point_of(scaled.magnitude) > significant) round_significant(scaled.magnitude, significant);
  return scaled;
}

Scaled scale_whole(long long value, int decimals) {
  Scaled scaled;
  scaled.negative = value < 0;
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  scaled.magnitude.digits = std::to_string(magnitude);
  scaled.magnitude.exponent = decimals;
  strip_leading_zeros(scaled.magnitude);
  strip_trailing_zeros(scaled.magnitude);
  return scaled;
}

std::string format_number(const Field& field, const Scaled& scaled) {
  const std::string sign = scaled.negative ? "-" : "";
  if (scaled.special != nullptr) return "%" + sign + scaled.special;

  std::string digits = integer_digits(scaled.magnitude);
  const auto decimals = static_cast<std::size_t>(field.decimals);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - decimals);
  const std::string fraction = digits.substr(digits.size() - decimals);
  if (field.commas) whole = group_thousands(whole);

  const std::string tail = field.point ? "." + fraction : "";
  std::string text = sign + whole + tail;
  // The zero before the point is written only when the field has room for it.
  if (text.size() > field.length && whole == "0" && decimals > 0) text = sign + tail;
  if (text.size() > field.length) return "%" + text;
  return std::string(field.length - text.size(), ' ') + text;
}

std::string format_field(const Field& field, const UsingValue& value) {
  const auto* text = std::get_if<std::string_view>(&value.item);
  if (field.kind == FieldKind::number) {
    // A text given to a numeric field is a slip of the caller's; it keeps
    // the layout and shows nothing.
    if (text != nullptr) return std::string(field.length, ' ');
    Scaled scaled;
    if (const auto* single = std::get_if<float>(&value.item)) {
      scaled = scale_real(*single, field.decimals);
    } else if (const auto* real = std::get_if<double>(&value.item)) {
      scaled = scale_real(*real, field.decimals);
    } else {
      scaled = scale_whole(std::get<long long>(value.item), field.decimals);
    }
    return format_number(field, scaled);
  }
  const std::string_view shown = text != nullptr ? *text : std::string_view();
  std::string out(shown.substr(0, field.length));
  out.resize(field.length, ' ');
  return out;
}

// ---- Plain number texts ---------------------------------------------------

template <typename Real>
std::string basic_number_text(Real value) {
  constexpr int significant = std::is_same_v<Real, float> ? 7 : 16;
  constexpr char exponent_letter = std::is_same_v<Real, float> ? 'E' : 'D';
  const std::string sign = value < 0 ? "-" : " ";
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return sign + "INF";

  Decimal number = exact_decimal(std::fabs(static_cast<double>(value)));
  round_significant(number, significant);
  if (number.digits.empty()) return " 0";
  const int count = static_cast<int>(number.digits.size());
  const int point = point_of(number);

  if (number.exponent >= 0 && point <= significant) return sign + integer_digits(number);
  if (number.exponent < 0 && point > 0) {
    return sign + number.digits.substr(0, point) + "." + number.digits.substr(point);
  }
  if (point <= 0 && count - point <= significant) {
    return sign + "." + std::string(static_cast<std::size_t>(-point), '0') + number.digits;
  }
  std::string text = sign + number.digits.substr(0, 1);
  if (count > 1) text += "." + number.digits.substr(1);
  const int exponent = point - 1;
  const std::string exponent_digits = std::to_string(std::abs(exponent));
  text += exponent_letter;
  text += exponent < 0 ? '-' : '+';
  if (exponent_digits.size() < 2) text += '0';
  return text + exponent_digits;
}

// Reads the digits and exponent of to_chars' scientific form ("2.805144e+02").
Decimal parse_scientific(const char* first, const char* last) {
  Decimal number;
  const char* c = first;
  for (; c != last && *c != 'e'; ++c) {
    if (*c != '.') number.digits.push_back(*c);
  }
  int exponent = 0;
  if (c != last) {
    ++c;
    if (c != last && *c == '+') ++c;
    std::from_chars(c, last, exponent);
  }
  number.exponent = exponent - static_cast<int>(number.digits.size()) + 1;
  strip_leading_zeros(number);
  strip_trailing_zeros(number);
  return number;
}

template <typename Real>
std::string shortest_text(Real value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return "0";

  const Real magnitude = std::fabs(value);
  std::array<char, 64> buffer{};
  char* const first = buffer.data();
  char* const last = buffer.data() + buffer.size();
  // Most values, from 1E-7 to where every whole number is exact (1E7 for a
  // single, 1E15 for a double): to_chars in fixed notation gives the
  // shortest digits that read back in the plain form directly. Above that
  // it would write every digit of the whole number, where fewer read back.
  constexpr Real kExactWhole = std::is_same_v<Real, float> ? Real(1e7) : Real(1e15);
  if (magnitude >= static_cast<Real>(1e-7) && magnitude < kExactWhole) {
    const auto fixed = std::to_chars(first, last, value, std::chars_format::fixed);
    return std::string(first, fixed.ptr);
  }
  // to_chars without a precision gives the shortest digits that read back
  // to exactly the same value, and of those the nearest: at most 9
  // significant digits for a single, 17 for a double.
  const auto result = std::to_chars(first, last, magnitude, std::chars_format::scientific);
  const Decimal number = parse_scientific(first, result.ptr);

  const std::string sign = value < 0 ? "-" : "";
  const int point = point_of(number);
  const int scientific_exponent = point - 1;
  if (scientific_exponent >= -7 && scientific_exponent <= 15) {
    if (number.exponent >= 0) return sign + integer_digits(number);
    if (point > 0) {
      return sign + number.digits.substr(0, point) + "." + number.digits.substr(point);
    }
    return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + number.digits;
  }
  std::string text = sign + number.digits.substr(0, 1);
  if (number.digits.size() > 1) text += "." + number.digits.substr(1);
  const std::string exponent_digits = std::to_string(std::abs(scientific_exponent));
  text += scientific_exponent < 0 ? "E-" : "E+";
  if (exponent_digits.size() < 2) text += '0';
  return text + exponent_digits;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string print_using(std::string_view picture, std::initializer_list<UsingValue> values) {
  return print_using(picture, std::span<const UsingValue>(values.begin(), values.size()));
}

std::string print_using(std::string_view picture, std::span<const UsingValue> values) {
  std::string out;
  std::size_t next = 0;
  for (;;) {
    bool had_field = false;
    for (std::size_t at = 0; at < picture.size();) {
      const Field field = field_at(picture, at);
      if (field.kind == FieldKind::none) {
        out.push_back(picture[at++]);
        continue;
      }
      if (next == values.size()) return out;
      out += format_field(field, values[next++]);
      had_field = true;
      at += field.length;
    }
    // A picture without fields is written once, whatever the values.
    if (!had_field || next == values.size()) return out;
  }
}

std::string number_text(float value) { return basic_number_text(value); }
std::string number_text(double value) { return basic_number_text(value); }
std::string number_text(int value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}
std::string number_text(std::int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string trim_blanks(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

double numeric_value(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';

  // The accepted digits and point, in from_chars' form, and the decimal
  // order of the first non-zero digit (1 for units, 0 for tenths, ...).
  std::string number;
  bool point = false;
  bool significant = false;
  long long order = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (is_digit(c)) {
      if (c != '0') significant = true;
      if (!point && significant) ++order;
      if (point && !significant) --order;
      number.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      number.push_back('.');
    } else {
      break;
    }
  }
  if (!significant) return 0.0;

  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) value = order > 0 ? DBL_MAX : 0.0;
  if (value == 0) return 0.0;
  return negative ? -value : value;
}

double reduce360(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  // fmod is exact, so this is x - 360 * floor(x / 360) without the error
  // of the division; only adding 360 to a small negative rest can round,
  // and that may give 360 itself.
  double rest = std::fmod(x, 360.0);
  if (rest < 0) rest += 360.0;
  if (rest >= 360.0 || rest == 0) return 0.0;
  return rest;
}

float reduce360(float x) {
  const auto rest = static_cast<float>(reduce360(static_cast<double>(x)));
  if (rest >= 360.0F) return 0.0F;
  return rest;
}

double reduce360(int x) { return reduce360(static_cast<double>(x)); }

double shorter_arc_midpoint(double a, double b) {
  double adjust = 0;
  if (std::fabs(a - b) > 180) adjust = (a + b) / 2 >= 180 ? -180 : 180;
  return reduce360((a + b) / 2 + adjust);
}

std::string pad_right(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string pad_left(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  return out += text;
}

std::string shortest_real_text(float value) { return shortest_text(value); }
std::string shortest_real_text(double value) { return shortest_text(value); }

}  // namespace quor
