// Picture formatting as BASIC's PRINT USING, the default number text, the
// numeric value of a text, reduction of a longitude into 0 up to 360, and
// the shortest number text the export writes.
#pragma once

#include <climits>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quor {

// The integer types that hold numbers: bool and the character types do not.
template <typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                      !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                      !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One item for a picture: a single (4-byte) or double (8-byte) real, a whole
// number, or a text. The precision matters: a single is rounded as a single
// and shows at most 7 significant digits, a double at most 16, a whole
// number all of its digits. A lone char is refused at compile time (it
// would silently become a number); pass it as a one-character text.
struct UsingValue {
  UsingValue(float value) : item(value) {}
  UsingValue(double value) : item(value) {}
  template <WholeNumber T>
  UsingValue(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(long long)) {
      if (value > static_cast<unsigned long long>(LLONG_MAX)) {
        item = static_cast<double>(value);
        return;
      }
    }
    item = static_cast<long long>(value);
  }
  UsingValue(std::string_view text) : item(text) {}
  UsingValue(const char* text) : item(std::string_view(text)) {}
  UsingValue(const std::string& text) : item(std::string_view(text)) {}
  UsingValue(char) = delete;
  UsingValue(bool) = delete;

  std::variant<float, double, long long, std::string_view> item;
};

// Formats the values through the picture as PRINT USING does.
//
// Fields: "#" digit positions, one "." for the decimal point (a field may
// also start with ".#"), "," among the leading "#" groups thousands and
// counts as a position; "\", n blanks, "\" takes n + 2 characters of a text,
// cut or padded with blanks; "!" its first character (a blank for an empty
// text). Every other character is written as it stands (BASIC's "&", "+",
// trailing "-", "$$", "**", "^^^^" and "_" are not fields here).
//
// Numbers are rounded half away from zero after being scaled to the shown
// decimals in their own precision; a minus sign takes a position; a zero
// goes before the point when there is room for it; a value rounding to zero
// keeps its minus ("-0.00" for -0.004). A number too wide is written in full
// behind "%".
//
// Values are taken field by field; when values remain at the end of the
// picture it is used again from its start. When they run out, the literal
// text after the last used field is still written up to the next field.
// A text given to a numeric field shows as blanks of the field's width, a
// number given to a text field as an empty text.
std::string print_using(std::string_view picture, std::initializer_list<UsingValue> values);
std::string print_using(std::string_view picture, std::span<const UsingValue> values);

// A number as PRINT and STR$ write it without a picture: a blank in front
// when not negative, "-" when negative; rounded to 7 significant digits for
// a single, 16 for a double, with no trailing zeros and no zero before the
// point (0.5 is " .5"). Too many digits for the plain form gives the
// exponent form (" 1E+07", " 1.5E-08"; a double writes "D": " 1D+20").
std::string number_text(float value);
std::string number_text(double value);
std::string number_text(int value);
std::string number_text(std::int64_t value);

// The text without the blanks before and after it.
std::string trim_blanks(std::string_view text);

// The leading number of a text: blanks and tabs in front are skipped, then
// an optional sign and digits with at most one decimal point; reading stops
// at the first other character, so "1E5" in a chart-number field is 1, not
// a number in exponent form. Empty or non-numeric text is 0. The result is
// always finite: digits beyond the double range give the largest double.
double numeric_value(std::string_view text);

// x - 360 * floor(x / 360), in 0 up to below 360 (a result that would round
// to 360 is 0). NaN and the infinities give NaN. The float form rounds the
// exact result to a float and keeps it below 360 after that rounding.
double reduce360(double x);
float reduce360(float x);
double reduce360(int x);

// The midpoint of two longitudes on the shorter arc between them, reduced
// into 0 up to below 360: with a and b more than 180 apart, 180 is added to
// their average, or taken off when the average is 180 or more. Two points
// exactly opposed give their plain average. The result is exact for
// singles (their sum and half are exact in double) and is reduced by the
// exact remainder, so a number far beyond a turn still lands on the circle.
double shorter_arc_midpoint(double a, double b);

// The text with blanks after it (pad_right) or before it (pad_left) up to
// the width, for columns of text; a longer text stays whole.
std::string pad_right(std::string_view text, std::size_t width);
std::string pad_left(std::string_view text, std::size_t width);

// The shortest decimal text that reads back (strtof / strtod) to exactly the
// stored value: at most 9 significant digits for a float, 17 for a double,
// most values far fewer. "-" when negative, a "0" before the point below 1 ("0.5"), "." only
// with a fraction, no exponent from 1E-7 to below 1E16 ("1.5E+20" beyond).
// Zero is "0".
std::string shortest_real_text(float value);
std::string shortest_real_text(double value);

}  // namespace quor
