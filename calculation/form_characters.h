// The characters the fields of a chart's birth data take, alike on every
// form that calculates a chart: numbers of degrees and minutes, a zone as
// hours or a name, and a house system's number.
#pragma once

#include <string_view>

#include "common/profile.h"

namespace quor::calculation {

// Digits, one decimal point and a leading minus.
inline KeyVerdict number_characters(unsigned char code, std::string_view entry) {
  if (code >= '0' && code <= '9') return KeyVerdict::accept;
  if (code == '.' && entry.find('.') == std::string_view::npos) return KeyVerdict::accept;
  if (code == '-' && entry.empty()) return KeyVerdict::accept;
  return KeyVerdict::refuse;
}
// Hours as a number, or a zone name such as AMERICA/PORT_OF_SPAIN or
// ETC/GMT+5.
inline KeyVerdict zone_characters(unsigned char code, std::string_view) {
  const bool letter = code >= 'A' && code <= 'Z';
  const bool digit = code >= '0' && code <= '9';
  const bool mark = code == '/' || code == '_' || code == '+' || code == '-' || code == '.';
  return letter || digit || mark ? KeyVerdict::accept : KeyVerdict::refuse;
}
inline KeyVerdict house_characters(unsigned char code, std::string_view) {
  return code >= '1' && code <= '9' ? KeyVerdict::accept : KeyVerdict::refuse;
}

}  // namespace quor::calculation
