// The 400-byte chart record and its Microsoft Binary Format numbers, from
// any bytes: the first 400 as a record, every 4 and 8 of them as numbers.
#include "common/chart_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fuzz/support.h"

namespace {

using namespace quor;

// Placement 1 of a record starts at byte 68, each placement four bytes.
constexpr std::size_t kFirstPlacementAt = 68;

// An MBF number from its fields: sign, exponent E and mantissa M stand for
// 0.1M (binary) x 2^(E - 128), and E = 0 for 0. Integers of up to 56 bits
// convert to double rounded to nearest, ties to even, and scaling by a power
// of two is exact in the MBF range.
double mbf_single_value(const std::uint8_t bytes[4]) {
  if (bytes[3] == 0) return 0;
  const std::uint32_t full = (1u << 23) | (std::uint32_t{bytes[2] & 0x7fu} << 16) |
                             (std::uint32_t{bytes[1]} << 8) | bytes[0];
  const double value = std::ldexp(static_cast<double>(full), bytes[3] - 152);
  return (bytes[2] & 0x80) != 0 ? -value : value;
}

double mbf_double_value(const std::uint8_t bytes[8]) {
  if (bytes[7] == 0) return 0;
  std::uint64_t full = (1ULL << 55) | (std::uint64_t{bytes[6] & 0x7fu} << 48);
  for (int i = 0; i < 6; ++i) full |= std::uint64_t{bytes[i]} << (8 * i);
  const double value = std::ldexp(static_cast<double>(full), bytes[7] - 184);
  return (bytes[6] & 0x80) != 0 ? -value : value;
}

bool all_zero(const std::uint8_t* bytes, std::size_t size) {
  return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

// Four bytes read as an MBF single, and as an IEEE single to be written.
void check_single(const std::uint8_t bytes[4]) {
  const float read = mbf_single_to_float(bytes);
  QUOR_FUZZ_CHECK(read == static_cast<float>(mbf_single_value(bytes)));
  std::uint8_t back[4];
  if (bytes[3] >= 3) {  // exactly an IEEE normal: written back as it was
    float_to_mbf_single(read, back);
    QUOR_FUZZ_CHECK(std::memcmp(back, bytes, 4) == 0);
  }

  float value;
  std::memcpy(&value, bytes, 4);
  float_to_mbf_single(value, back);
  const float magnitude = std::fabs(value);
  if (std::isnan(value) || magnitude < std::ldexp(1.0F, -128)) {
    QUOR_FUZZ_CHECK(all_zero(back, 4));
  } else if (magnitude >= std::ldexp(1.0F, 127)) {
    const float largest = std::ldexp(static_cast<float>(0xffffff), 103);
    QUOR_FUZZ_CHECK(mbf_single_to_float(back) == std::copysign(largest, value));
  } else {
    QUOR_FUZZ_CHECK(mbf_single_to_float(back) == value);
  }
}

// Eight bytes read as an MBF double, and as an IEEE double to be written.
void check_double(const std::uint8_t bytes[8]) {
  const double read = mbf_double_to_double(bytes);
  QUOR_FUZZ_CHECK(read == mbf_double_value(bytes));
  std::uint8_t back[8];
  if (std::fabs(read) < std::ldexp(1.0, 127)) {  // not rounded up past the MBF range
    double_to_mbf_double(read, back);
    QUOR_FUZZ_CHECK(mbf_double_to_double(back) == read);
  }

  double value;
  std::memcpy(&value, bytes, 8);
  double_to_mbf_double(value, back);
  const double magnitude = std::fabs(value);
  if (std::isnan(value) || magnitude < std::ldexp(1.0, -128)) {
    QUOR_FUZZ_CHECK(all_zero(back, 8));
  } else if (magnitude >= std::ldexp(1.0, 127)) {
    // The largest MBF double, all 55 mantissa bits set, reads as 2^127.
    QUOR_FUZZ_CHECK(mbf_double_to_double(back) == std::copysign(std::ldexp(1.0, 127), value));
  } else {
    QUOR_FUZZ_CHECK(mbf_double_to_double(back) == value);
  }
}

void check_record(const std::uint8_t* data, std::size_t size) {
  RecordBytes bytes{};
  std::memcpy(bytes.data(), data, std::min<std::size_t>(size, kRecordLength));
  ChartRecord chart = decode_chart(bytes);
  QUOR_FUZZ_CHECK(encode_chart(chart) == bytes);
  QUOR_FUZZ_CHECK(chart_label(bytes.data()) == chart.Name);
  QUOR_FUZZ_CHECK(chart.Name.size() == kNameWidth && chart.HouseSystem.size() == kHouseSystemWidth);
  chart_type_word(chart.ChartType);

  // A changed placement is written into its own four bytes and nowhere else.
  const int k = 1 + bytes[399] % kPlacementCount;
  const float changed = chart.Placement[k] == 1.5F ? 2.5F : 1.5F;
  chart.Placement[k] = changed;
  const RecordBytes rewritten = encode_chart(chart);
  const std::size_t at = kFirstPlacementAt + 4 * static_cast<std::size_t>(k - 1);
  for (std::size_t i = 0; i < kRecordLength; ++i) {
    if (i < at || i >= at + 4) QUOR_FUZZ_CHECK(rewritten[i] == bytes[i]);
  }
  QUOR_FUZZ_CHECK(decode_chart(rewritten).Placement[k] == changed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_record(data, size);
  for (std::size_t at = 0; at + 4 <= size; at += 4) check_single(data + at);
  for (std::size_t at = 0; at + 8 <= size; at += 8) check_double(data + at);
  return 0;
}
