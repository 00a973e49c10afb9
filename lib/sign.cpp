#include "lib/sign.h"

#include <cmath>
#include <string>

namespace quor {

namespace {

constexpr const char* kSignAbbreviations[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                                "LI", "SC", "SA", "CP", "AQ", "PI"};

// Shown for a longitude that is no number of degrees at all (NaN or an
// infinity); it keeps the six columns every listing reserves.
constexpr const char* kNoLongitude = "??????";

void two_digits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

void SIGN(double longitude, std::string& result) {
  if (!std::isfinite(longitude)) {
    result = kNoLongitude;
    return;
  }
  // The sign of the number is ignored. A longitude of a full turn or more is
  // the same point of the zodiac as its remainder, and taking it keeps the
  // sign number within the twelve signs.
  double a = std::fmod(std::fabs(longitude), 360.0);
  double d = std::floor(a);
  int degrees = static_cast<int>(d);
  int sign = sign_number(longitude) - 1;
  // No carry into the degrees: 29.999 is 29 degrees and 60 minutes.
  int minutes = static_cast<int>(std::floor((a - d) * 60.0 + 0.5));
  result.clear();
  two_digits(result, degrees - 30 * sign);
  result += kSignAbbreviations[sign];
  two_digits(result, minutes);
}

std::string sign_of(double longitude) {
  std::string result;
  SIGN(longitude, result);
  return result;
}

void NOSPACE(std::string& text) { std::erase(text, ' '); }

}  // namespace quor
