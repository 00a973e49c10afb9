#include "lib/picture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace quor {
namespace {

// ---- PRINT USING ------------------------------------------------------------

struct UsingCase {
  const char* picture;
  std::vector<UsingValue> values;
  const char* expected;
};

std::string run(const UsingCase& c) { return print_using(c.picture, std::span(c.values)); }

TEST(PrintUsingTest, NumericFields) {
  const UsingCase cases[] = {
      // Whole numbers: an empty chart-number field reads 0; halves round away from zero.
      {"#####", {0.0F}, "    0"},
      {"#####", {2.5F}, "    3"},
      {"#####", {-2.5F}, "   -3"},
      {"#####", {12345.0F}, "12345"},
      {"#####", {-1234}, "-1234"},
      // Two decimals.
      {"##.##", {0.0F}, " 0.00"},
      {"##.##", {0.5F}, " 0.50"},
      {"##.##", {-0.5F}, "-0.50"},
      {"##.##", {12.0F}, "12.00"},
      {"##.##", {-12.0F}, "%-12.00"},
      {"##.##", {111.22F}, "%111.22"},
      {"###.##", {-60.0F}, "-60.00"},
      {"###.##", {40.7F}, " 40.70"},
      {"####.##", {-180.0F}, "-180.00"},
      {"####.##", {74.0F}, "  74.00"},
      {" ####.##", {12.5F}, "   12.50"},
      {"###.##   ", {359.99F}, "359.99   "},
      {"##.###", {12.3456F}, "12.346"},
      {"##.###", {0.001F}, " 0.001"},
      {"##.###", {24.0F}, "24.000"},
      // A field may start at the point; without room the zero is dropped.
      {".##", {0.5F}, ".50"},
      {".##", {0.999F}, "%1.00"},
      {"#.##", {-0.5F}, "-.50"},
      {"##.", {12}, "12."},
      {"##.", {0.4F}, " 0."},
      // Thousands.
      {"####,", {1234}, "1,234"},
      {"####,", {12}, "   12"},
      {"####,", {12345}, "%12,345"},
      {"####,", {-123}, " -123"},
      {"Year:   ####,", {1985}, "Year:   1,985"},
      {"#############,", {1474560}, "     1,474,560"},
      {"#############,", {99999999999LL}, "99,999,999,999"},
      {"#############,", {0}, "             0"},
      {"###", {1234}, "%1234"},
      // Whole numbers keep all their digits.
      {"###########", {12345678901LL}, "12345678901"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c), c.expected) << c.picture;
}

TEST(PrintUsingTest, RoundsInTheValuesOwnPrecision) {
  const UsingCase cases[] = {
      // A single 2.675 is stored as 2.67499995; scaled in single precision it
      // is 267.5 and shows as typed (printf of the binary value gives 2.67).
      {"##.##", {2.675F}, " 2.68"},
      {"##.##", {0.125F}, " 0.13"},
      {"###.##", {-0.005F}, " -0.01"},
      {"##.##", {1.005F}, " 1.01"},
      {"#.##", {2.675}, "2.68"},
      // A single shows at most 7 significant digits, a double 16.
      {"#########.##", {1234567.8F}, "  1234568.00"},
      {"#########.##", {1234567.8}, "  1234567.80"},
      {"#.##########", {0.1F}, "0.1000000000"},
      {"#.##########", {static_cast<double>(0.1F)}, "0.1000000015"},
      {"#.####################", {0.1}, "0.10000000000000000000"},
      {"##########", {16777216.0F}, "  16777220"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c), c.expected) << c.picture;
}

// A value that rounds to zero keeps its minus sign, as BASIC takes the sign
// from the value before rounding; only a value that is not negative shows
// without one (a negative zero included).
TEST(PrintUsingTest, NegativeValueRoundingToZeroKeepsItsSign) {
  EXPECT_EQ(print_using("###.##", {-0.004F}), " -0.00");
  EXPECT_EQ(print_using("#####", {-0.4F}), "   -0");
  EXPECT_EQ(print_using("###.##", {-0.0F}), "  0.00");
  EXPECT_EQ(print_using("###.##", {0.004F}), "  0.00");
}

TEST(PrintUsingTest, TextFields) {
  const UsingCase cases[] = {
      {"\\   \\", {"ABCDEFG"}, "ABCDE"},
      {"\\   \\", {"AB"}, "AB   "},
      {"\\   \\", {""}, "     "},
      {"\\\\", {"XYZ"}, "XY"},
      {"\\      \\", {"CHARTS"}, "CHARTS  "},
      {"\\ \\  ", {"Geocentric"}, "Geo  "},
      {"!", {"YES"}, "Y"},
      {"!", {""}, " "},
      // A backslash without its partner is an ordinary character.
      {"A\\B ##", {5}, "A\\B  5"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c), c.expected) << c.picture;
}

TEST(PrintUsingTest, SeveralFieldsAndLiterals) {
  const UsingCase cases[] = {
      {"##/##/####", {1, 2, 1985}, " 1/ 2/1985"},
      {"##/##/####  ", {0, 0, 0}, " 0/ 0/   0  "},
      {"###  ", {5}, "  5  "},
      {"Hse ##: \\ \\", {12, "Sun"}, "Hse 12: Sun"},
      {"#) \\    \\", {3, "05LE30"}, "3) 05LE30"},
      {"#: ", {4}, "4: "},
      {"Mr. ##", {5}, "Mr.  5"},
      {"###  \\             \\  ", {7, "MARY JONES"}, "  7  MARY JONES       "},
      // The picture is used again while values remain.
      {"[##]", {1, 2, 3}, "[ 1][ 2][ 3]"},
      {"## ", {1.0F, 22.0F}, " 1 22 "},
      // Values run out: the literal after the last used field is still
      // written, up to the next field.
      {"A## B##", {1}, "A 1 B"},
      {"##/##/####", {12}, "12/"},
      {"Only ## Charts.", {}, "Only "},
      // A picture without fields is written once.
      {"No fields", {1, 2}, "No fields"},
      {"", {1}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c), c.expected) << c.picture;
}

TEST(PrintUsingTest, ListingLine) {
  const std::string line =
      print_using("###  ", {7}) + print_using("\\                       \\  ", {"ANNE LISTER"}) +
      print_using("##/##/####  ", {3, 14, 1962}) + print_using("\\ \\  ", {"Heliocentric"}) +
      print_using("####.##  ###.##  ", {-122.25F, 37.8F}) + "S";
  EXPECT_EQ(line, "  7  ANNE LISTER                 3/14/1962  Hel  -122.25   37.80  S");
  EXPECT_EQ(line.size(), 67U);
}

TEST(PrintUsingTest, MismatchedValuesAreShownEmpty) {
  EXPECT_EQ(print_using("[###]", {"abc"}), "[   ]");
  EXPECT_EQ(print_using("[\\ \\]", {5}), "[   ]");
  EXPECT_EQ(print_using("[!]", {2.5F}), "[ ]");
  EXPECT_EQ(print_using("## \\ \\", {"x", 3}), "      ");
}

TEST(PrintUsingTest, NonFiniteValuesOverflowTheField) {
  EXPECT_EQ(print_using("###", {std::numeric_limits<float>::quiet_NaN()}), "%NAN");
  EXPECT_EQ(print_using("###", {-std::numeric_limits<double>::infinity()}), "%-INF");
  // Scaling past the double range still gives the digits.
  EXPECT_EQ(print_using("#.##", {1e307}).substr(0, 5), "%1000");
}

TEST(PrintUsingTest, LoneCharactersAreRefusedAtCompileTime) {
  static_assert(!std::is_constructible_v<UsingValue, char>);
  static_assert(!std::is_constructible_v<UsingValue, bool>);
  static_assert(std::is_constructible_v<UsingValue, std::int16_t>);
  static_assert(std::is_constructible_v<UsingValue, std::uint64_t>);
  EXPECT_EQ(print_using("#####", {std::int16_t{-7}}), "   -7");
  EXPECT_EQ(print_using("!", {std::string("Yes")}), "Y");
}

// Independent of the formatter: k hundredths written with integer arithmetic.
std::string hundredths_text(long long k, std::size_t width) {
  const long long magnitude = k < 0 ? -k : k;
  std::string text = (k < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                     static_cast<char>('0' + magnitude % 100 / 10) +
                     static_cast<char>('0' + magnitude % 10);
  return std::string(width - text.size(), ' ') + text;
}

// A value typed with two decimals and stored as a single or a double shows
// exactly as typed.
TEST(PrintUsingTest, TypedHundredthsShowAsTyped) {
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<long long> hundredths(-999999, 999999);
  for (int i = 0; i < 5000; ++i) {
    const long long k = i < 2000 ? i - 1000 : hundredths(random);
    const std::string expected = hundredths_text(k, 8);
    ASSERT_EQ(print_using("#####.##", {static_cast<float>(k / 100.0)}), expected) << k;
    ASSERT_EQ(print_using("#####.##", {k / 100.0}), expected) << k;
  }
}

// The rounding rule computed another way: the product with the power of ten
// in the value's own arithmetic, llround (half away from zero), and integer
// digits. Printf's rounding of the binary value disagrees with it on a few
// per cent of these values (on half of all typed ties such as 2.675).
template <typename Real>
std::string by_rule(Real value, int decimals) {
  Real power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  const Real scaled = value * power;
  const long long rounded = std::llround(scaled);
  const long long magnitude = rounded < 0 ? -rounded : rounded;
  const auto unit = static_cast<long long>(power);
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / unit);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % unit);
    text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  const std::size_t width = decimals > 0 ? 6 + static_cast<std::size_t>(decimals) : 5;
  return std::string(width - text.size(), ' ') + text;
}

TEST(PrintUsingTest, AgreesWithTheRoundingRuleComputedIndependently) {
  const char* const pictures[] = {"#####", "#####.#", "#####.##", "#####.###"};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> values(-9999.0, 9999.0);
  std::uniform_int_distribution<long long> typed(-9999999, 9999999);
  for (int i = 0; i < 40000; ++i) {
    const int decimals = i % 4;
    // Half the values are typed with three decimals, so ties are common.
    const double value = i % 2 == 0 ? values(random) : typed(random) / 1000.0;
    const auto single = static_cast<float>(value);
    ASSERT_EQ(print_using(pictures[decimals], {single}), by_rule(single, decimals)) << value;
    ASSERT_EQ(print_using(pictures[decimals], {value}), by_rule(value, decimals)) << value;
  }
}

// ---- Default number text --------------------------------------------------

TEST(NumberTextTest, Singles) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {7.0F, " 7"},
      {12.0F, " 12"},
      {2.5F, " 2.5"},
      {-3.0F, "-3"},
      {0.0F, " 0"},
      {-0.0F, " 0"},
      {0.5F, " .5"},
      {-0.25F, "-.25"},
      {280.51437F, " 280.5144"},
      {0.1F, " .1"},
      {1234567.0F, " 1234567"},
      {1e7F, " 1E+07"},
      {-12345678.0F, "-1.234568E+07"},
      {1e-7F, " .0000001"},
      {1e-8F, " 1E-08"},
      {1.5e-8F, " 1.5E-08"},
      // An exact tie at the seventh digit rounds away from zero.
      {1.0078125F, " 1.007813"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.expected) << c.value;
}

TEST(NumberTextTest, DoublesAndWholeNumbers) {
  EXPECT_EQ(number_text(400.0), " 400");
  EXPECT_EQ(number_text(0.1), " .1");
  EXPECT_EQ(number_text(1.0 / 3.0), " .3333333333333333");
  EXPECT_EQ(number_text(-2.0 / 3.0), "-.6666666666666666");  // ...66663 below
  EXPECT_EQ(number_text(1e20), " 1D+20");
  EXPECT_EQ(number_text(1e-16), " .0000000000000001");
  EXPECT_EQ(number_text(7), " 7");
  EXPECT_EQ(number_text(-3), "-3");
  EXPECT_EQ(number_text(0), " 0");
  EXPECT_EQ("There Are Only" + number_text(7), "There Are Only 7");
}

TEST(NumberTextTest, ReadsBackThroughNumericValue) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> values(-1e6F, 1e6F);
  for (int i = 0; i < 5000; ++i) {
    const float value = values(random);
    const double back = numeric_value(number_text(value));
    ASSERT_LE(std::fabs(back - value), 5e-7 * std::fabs(value)) << number_text(value);
  }
}

// ---- Numeric value of a text ----------------------------------------------

TEST(NumericValueTest, LeadingNumber) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"", 0},
      {"ABC", 0},
      {"-5", -5},
      {"+5", 5},
      {"12AB", 12},
      {"1.2.3", 1.2},
      {".", 0},
      {"-", 0},
      {"-.", 0},
      {"--5", 0},
      {"  7", 7},
      {"\t7", 7},
      {"1 2", 1},
      {".5", 0.5},
      {"5.", 5},
      {"00012.500", 12.5},
      {"-180.1", -180.1},
      {"0.1", 0.1},
      // A letter ends the number: there is no exponent form.
      {"1E3", 1},
      {"1e-2", 1},
      {"2D2", 2},
      {"-1.5d+1", -1.5},
      {"1E", 1},
      {"E5", 0},
      {"9E999", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(numeric_value(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumericValueTest, ResultIsAlwaysFinite) {
  EXPECT_EQ(numeric_value(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(numeric_value("-" + std::string(400, '9')), -DBL_MAX);
  EXPECT_EQ(numeric_value("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_FALSE(std::signbit(numeric_value("-0")));
  EXPECT_FALSE(std::signbit(numeric_value("-0.000")));
}

// ---- Reduction into 0 up to 360 ------------------------------------------

TEST(Reduce360Test, Table) {
  const struct {
    double x;
    double expected;
  } cases[] = {
      {0, 0},         {-30, 330}, {360, 0},    {725, 5},
      {359.5, 359.5}, {-720, 0},  {-1e-20, 0}, {1080.25, 0.25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reduce360(c.x), c.expected) << c.x;
    EXPECT_FALSE(std::signbit(reduce360(c.x))) << c.x;
  }
  EXPECT_EQ(reduce360(725), 5.0);
  EXPECT_TRUE(std::isnan(reduce360(std::nan(""))));
  EXPECT_TRUE(std::isnan(reduce360(std::numeric_limits<double>::infinity())));
}

TEST(Reduce360Test, FloatStaysBelow360AfterRounding) {
  // 360 - 1e-6 is 360 once rounded to a single.
  EXPECT_EQ(reduce360(-1e-6F), 0.0F);
  EXPECT_EQ(reduce360(-30.0F), 330.0F);
  EXPECT_EQ(reduce360(370.5F), 10.5F);
}

TEST(Reduce360Test, AlwaysInRange) {
  std::mt19937_64 random(360);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  std::uniform_real_distribution<double> tiny(-1e-9, 1e-9);
  for (int i = 0; i < 20000; ++i) {
    const double x = i % 2 == 0 ? spread(random) : tiny(random);
    const double r = reduce360(x);
    ASSERT_TRUE(r >= 0 && r < 360) << x;
    const float f = reduce360(static_cast<float>(x));
    ASSERT_TRUE(f >= 0 && f < 360) << x;
  }
}

// ---- Shortest real text ---------------------------------------------------

int significant_digits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('E'))) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const auto last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

template <typename Real>
Real read_back(const std::string& text) {
  if constexpr (std::is_same_v<Real, float>) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

// The fewest significant digits (up to limit) of any decimal that reads back
// to value, found by reading back the nearest p-digit decimals from printf
// and their two neighbours; 0 when none up to limit does.
template <typename Real>
int fewest_digits(Real value, int limit) {
  for (int p = 1; p <= limit; ++p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(value));
    std::string mantissa;
    const char* c = text;
    if (*c == '-') mantissa.push_back(*c++);
    for (; *c != 'e'; ++c) {
      if (*c != '.') mantissa.push_back(*c);
    }
    const long long digits = std::stoll(mantissa);
    const int exponent = std::atoi(c + 1) - (p - 1);
    for (const long long candidate : {digits - 1, digits, digits + 1}) {
      const std::string decimal = std::to_string(candidate) + "e" + std::to_string(exponent);
      if (read_back<Real>(decimal) == value) return p;
    }
  }
  return 0;
}

template <typename Real>
void expect_shortest(Real value, int limit) {
  const std::string text = shortest_real_text(value);
  if (value == 0) {
    ASSERT_EQ(text, "0");
    return;
  }
  const int fewest = fewest_digits(value, limit);
  if (fewest > 0) {
    ASSERT_EQ(read_back<Real>(text), value) << text;
    ASSERT_EQ(significant_digits(text), fewest) << text;
  } else {
    char nearest[64];
    std::snprintf(nearest, sizeof nearest, "%.*e", limit - 1, static_cast<double>(value));
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(nearest, nullptr)) << text;
    ASSERT_LE(significant_digits(text), limit) << text;
  }
  // The plain form: no blank, no trailing point, a zero before the point
  // below 1, no trailing zeros after the point.
  ASSERT_EQ(text.find(' '), std::string::npos) << text;
  ASSERT_NE(text.back(), '.') << text;
  if (text.find('E') == std::string::npos && text.find('.') != std::string::npos) {
    ASSERT_NE(text.back(), '0') << text;
    const std::size_t start = text[0] == '-' ? 1 : 0;
    ASSERT_TRUE(text[start] != '.') << text;
  }
}

TEST(ShortestRealTextTest, Facts) {
  EXPECT_EQ(shortest_real_text(0.1F), "0.1");
  EXPECT_EQ(shortest_real_text(1.0F), "1");
  EXPECT_EQ(shortest_real_text(-32.0F), "-32");
  EXPECT_EQ(shortest_real_text(0.0F), "0");
  EXPECT_EQ(shortest_real_text(-0.5F), "-0.5");
  EXPECT_EQ(shortest_real_text(123.45F), "123.45");
  EXPECT_EQ(shortest_real_text(0.000001F), "0.000001");
  EXPECT_EQ(shortest_real_text(400.0), "400");
  EXPECT_EQ(shortest_real_text(0.1), "0.1");
  EXPECT_EQ(shortest_real_text(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(shortest_real_text(1e15), "1000000000000000");
  EXPECT_EQ(shortest_real_text(1e16), "1E+16");
  EXPECT_EQ(shortest_real_text(1.5e-8), "1.5E-08");
  EXPECT_EQ(shortest_real_text(1.5e20F), "1.5E+20");
  // No 7-digit text reads back to these: they take 8 digits, so that the
  // text is exactly the stored value.
  EXPECT_EQ(shortest_real_text(280.51437F), "280.51437");
  EXPECT_EQ(shortest_real_text(16777216.0F), "16777216");
  EXPECT_NE(std::strtof("280.5144", nullptr), 280.51437F);
  EXPECT_EQ(shortest_real_text(0.1 + 0.2), "0.30000000000000004");
}

TEST(ShortestRealTextTest, FloatsReadBackWithFewestDigits) {
  std::mt19937 random(93);
  std::uniform_real_distribution<float> longitudes(0.0F, 360.0F);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    expect_shortest(longitudes(random), 9);
    const float any = std::bit_cast<float>(bits(random));
    if (std::isfinite(any)) expect_shortest(any, 9);
    expect_shortest(static_cast<float>(i % 3600) / 10.0F, 9);
    if (HasFatalFailure()) return;
  }
}

TEST(ShortestRealTextTest, DoublesReadBackWithFewestDigits) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> values(-1e6, 1e6);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 5000; ++i) {
    expect_shortest(values(random), 17);
    const double any = std::bit_cast<double>(bits(random));
    if (std::isfinite(any)) expect_shortest(any, 17);
    expect_shortest(static_cast<double>(i) / 100.0, 17);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace quor
