// PRINT USING with any picture and any values (singles, doubles and whole
// numbers of any bits, texts), and the number texts of the same values.
#include "lib/picture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support.h"

using namespace quor;

namespace {

constexpr std::size_t kLongestPicture = 256;
constexpr std::size_t kMostValues = 8;

// The shortest text of a single or a double reads back as exactly the same
// value; the text without a picture shows 7 or 16 significant digits, so
// read back it is within half a unit of the last of them.
template <typename Real>
void check_number_texts(Real value) {
  const std::string shortest = shortest_real_text(value);
  if (std::isfinite(value)) {
    const Real back = std::is_same_v<Real, float> ? std::strtof(shortest.c_str(), nullptr)
                                                  : std::strtod(shortest.c_str(), nullptr);
    QUOR_FUZZ_CHECK(back == value);

    std::string plain = number_text(value);
    for (char& c : plain) {
      if (c == 'D') c = 'E';
    }
    // Read in a wider type: a double's 16 digits may round past DBL_MAX.
    const long double read = std::strtold(plain.c_str(), nullptr);
    const long double exact = value;
    const int digits = std::is_same_v<Real, float> ? 7 : 16;
    QUOR_FUZZ_CHECK(std::fabs(read - exact) <=
                    std::fabs(exact) * 0.5L * std::pow(10.0L, 1 - digits));
  }
  const Real reduced = reduce360(value);
  if (std::isfinite(value)) {
    QUOR_FUZZ_CHECK(reduced >= 0 && reduced < 360);
  } else {
    QUOR_FUZZ_CHECK(std::isnan(reduced));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string picture = input.ConsumeRandomLengthString(kLongestPicture);
  std::vector<std::string> texts;
  texts.reserve(kMostValues);  // the values keep views of these texts
  std::vector<UsingValue> values;
  while (values.size() < kMostValues && input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        const float single = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
        check_number_texts(single);
        values.emplace_back(single);
        break;
      }
      case 1: {
        const double real = std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
        check_number_texts(real);
        values.emplace_back(real);
        break;
      }
      case 2:
        values.emplace_back(input.ConsumeIntegral<long long>());
        break;
      default:
        texts.push_back(input.ConsumeRandomLengthString(64));
        values.emplace_back(std::string_view(texts.back()));
        break;
    }
  }
  const std::string out = print_using(picture, values);
  // A picture without fields is written as it stands, whatever the values.
  if (picture.find_first_of("#!\\.") == std::string::npos) QUOR_FUZZ_CHECK(out == picture);
  return 0;
}
