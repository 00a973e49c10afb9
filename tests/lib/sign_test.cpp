#include "lib/sign.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quor {
namespace {

TEST(Sign, Notation) {
  struct Case {
    double longitude;
    const char* notation;
  };
  const Case cases[] = {
      {0, "00AR00"},      {125.5, "05LE30"},  {15.25, "15AR15"},  {359.5, "29PI30"},
      {29.999, "29AR60"},  // minutes round up to 60, the degree stays
      {-125.5, "05LE30"},  // the sign of the number is ignored
      {30, "00TA00"},     {29.99, "29AR59"},  {60, "00GE00"},     {90.5, "00CA30"},
      {150, "00VI00"},    {180.25, "00LI15"}, {210, "00SC00"},    {240, "00SA00"},
      {270, "00CP00"},    {300, "00AQ00"},    {330, "00PI00"},    {359.999, "29PI60"},
      {9.05, "09AR03"},   {0.0083, "00AR00"}, {0.0084, "00AR01"},
  };
  for (const Case& c : cases) {
    std::string result = "old";
    SIGN(c.longitude, result);
    EXPECT_EQ(result, c.notation) << c.longitude;
    EXPECT_EQ(sign_of(c.longitude), c.notation) << c.longitude;
  }
}

TEST(Sign, LongitudesBeyondTheZodiacStayWithinIt) {
  // A full turn or more counts from its remainder; no number gives a text
  // other than six characters.
  struct Case {
    double longitude;
    const char* notation;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {360, "00AR00"}, {725.5, "05AR30"},    {-390, "00TA00"},      {1e300, nullptr},
      {nan, "??????"}, {infinity, "??????"}, {-infinity, "??????"},
  };
  for (const Case& c : cases) {
    std::string result = sign_of(c.longitude);
    ASSERT_EQ(result.size(), 6u) << c.longitude;
    if (c.notation != nullptr) {
      EXPECT_EQ(result, c.notation) << c.longitude;
    }
  }
}

// The sign a count files a longitude under is the one SIGN writes.
TEST(SignNumber, IsTheSignOfTheNotation) {
  struct Case {
    double longitude;
    int sign;
  };
  const Case cases[] = {{0, 1},
                        {29.999, 1},
                        {30, 2},
                        {125.5, 5},
                        {-125.5, 5},
                        {359.5, 12},
                        {359.9999, 12},
                        {360, 1},
                        {725, 1},
                        {-390, 2},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), 0}};
  for (const Case& c : cases) EXPECT_EQ(sign_number(c.longitude), c.sign) << c.longitude;
}

TEST(Nospace, RemovesEveryBlankAndNothingElse) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {" MY TABLE ", "MYTABLE"},
      {"     ", ""},
      {"", ""},
      {std::string("A\0 B", 4), std::string("A\0B", 3)},
      {"\tTAB\t", "\tTAB\t"},
      {"C:\\DATA\\ ", "C:\\DATA\\"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    NOSPACE(text);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace quor
