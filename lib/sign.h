// Zodiac sign notation and blank removal.
#pragma once

#include <cmath>
#include <string>

namespace quor {

// Six characters DDSSMM for a longitude in degrees (its sign ignored); the
// minutes are rounded without a carry into the degrees (29.999 -> 29AR60). A
// longitude of 360 or more counts from its remainder of whole turns (725 ->
// 05AR00); NaN and the infinities give "??????".
void SIGN(double longitude, std::string& result);
std::string sign_of(double longitude);
// The sign SIGN writes for a longitude, 1 (Aries) to 12 (Pisces); 0 for NaN
// and the infinities. Inline, and the remainder taken only for a full turn
// or more: a count over a whole table asks it for every placement.
inline int sign_number(double longitude) {
  if (!std::isfinite(longitude)) return 0;
  double a = std::fabs(longitude);
  if (a >= 360.0) a = std::fmod(a, 360.0);
  return static_cast<int>(a) / 30 + 1;
}

// Removes every blank (code 32) from text.
void NOSPACE(std::string& text);

}  // namespace quor
