// The numeric value of any text (a field typed, a value read from a file),
// against the C library reading the same leading number.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/support.h"
#include "lib/picture.h"

using namespace quor;

namespace {

// The leading number as the value reads it: blanks and tabs skipped, a sign,
// digits with at most one decimal point.
std::string leading_number(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return "";
  std::string number;
  if (text[at] == '+' || text[at] == '-') number.push_back(text[at++]);
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      number.push_back(c);
    } else {
      break;
    }
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quor::fuzz::bytes_of(data, size);
  const double value = numeric_value(text);
  QUOR_FUZZ_CHECK(std::isfinite(value));

  const std::string number = leading_number(text);
  const double expected = std::strtod(number.c_str(), nullptr);
  if (std::isinf(expected)) {
    QUOR_FUZZ_CHECK(value == std::copysign(DBL_MAX, expected));
  } else if (std::fabs(expected) < DBL_MIN) {
    // Below the normal doubles the value may be taken as 0.
    QUOR_FUZZ_CHECK(value == 0 || value == expected);
  } else {
    QUOR_FUZZ_CHECK(value == expected);
  }
  return 0;
}
