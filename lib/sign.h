// Zodiac sign notation and blank removal.
#pragma once

#include <string>

namespace quor {

// Six characters DDSSMM for a longitude in degrees (its sign ignored); the
// minutes are rounded without a carry into the degrees (29.999 -> 29AR60). A
// longitude of 360 or more counts from its remainder of whole turns (725 ->
// 05AR00); NaN and the infinities give "??????".
void SIGN(double longitude, std::string& result);
std::string sign_of(double longitude);
// The sign SIGN writes for a longitude, 1 (Aries) to 12 (Pisces); 0 for NaN
// and the infinities.
int sign_number(double longitude);

// Removes every blank (code 32) from text.
void NOSPACE(std::string& text);

}  // namespace quor
