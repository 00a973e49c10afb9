#include "common/chart_record.h"

#include <algorithm>
#include <bit>

namespace quor {

namespace {

// Field offsets of the 400-byte record.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kYearAt = 30;
constexpr std::size_t kMonthAt = 32;
constexpr std::size_t kDayAt = 34;
constexpr std::size_t kTimeAt = 36;
constexpr std::size_t kLongitudeAt = 40;
constexpr std::size_t kLatitudeAt = 44;
constexpr std::size_t kChartTypeAt = 48;
constexpr std::size_t kHouseSystemAt = 49;
constexpr std::size_t kZoneAt = 64;
constexpr std::size_t kPlacementAt = 68;
constexpr std::size_t kAux1At = 196;
constexpr std::size_t kBodyAuxAt = 204;
constexpr std::size_t kRetroFlagAt = 300;
constexpr std::size_t kAux2At = 324;
constexpr std::size_t kAux3At = 332;
constexpr std::size_t kReservedAt = 340;
constexpr std::size_t kReservedWidth = 60;

constexpr std::uint32_t kSingleMantissaMask = 0x7fffff;          // 23 bits
constexpr std::uint64_t kDoubleMantissaMask = (1ULL << 55) - 1;  // 55 bits

std::string get_text(const RecordBytes& bytes, std::size_t at, std::size_t width) {
  return std::string(bytes.begin() + at, bytes.begin() + at + width);
}

void put_text(RecordBytes& bytes, std::size_t at, std::size_t width, std::string_view text) {
  const std::string fitted = fit_text(text, width);
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(fitted[i]);
}

std::int16_t get_int16(const RecordBytes& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

void put_int16(RecordBytes& bytes, std::size_t at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(bits & 0xff);
  bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

float get_single(const RecordBytes& bytes, std::size_t at) {
  return mbf_single_to_float(bytes.data() + at);
}

// A number goes back as its original bytes while its value is what those
// bytes read as: a rewrite then leaves unusual encodings (a zero exponent
// over non-zero bytes) exactly as they were.
void put_single(RecordBytes& bytes, const RecordBytes& original, std::size_t at, float value) {
  if (!(mbf_single_to_float(original.data() + at) == value)) {
    float_to_mbf_single(value, bytes.data() + at);
  }
}

void put_double(RecordBytes& bytes, const RecordBytes& original, std::size_t at, double value) {
  if (!(mbf_double_to_double(original.data() + at) == value)) {
    double_to_mbf_double(value, bytes.data() + at);
  }
}

void put_single_bytes(std::uint8_t bytes[4], std::uint32_t sign, std::uint32_t exponent,
                      std::uint32_t mantissa) {
  bytes[0] = static_cast<std::uint8_t>(mantissa & 0xff);
  bytes[1] = static_cast<std::uint8_t>((mantissa >> 8) & 0xff);
  bytes[2] = static_cast<std::uint8_t>(((mantissa >> 16) & 0x7f) | (sign << 7));
  bytes[3] = static_cast<std::uint8_t>(exponent);
}

void put_double_bytes(std::uint8_t bytes[8], std::uint64_t sign, std::uint64_t exponent,
                      std::uint64_t mantissa) {
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>((mantissa >> (8 * i)) & 0xff);
  bytes[6] = static_cast<std::uint8_t>(((mantissa >> 48) & 0x7f) | (sign << 7));
  bytes[7] = static_cast<std::uint8_t>(exponent);
}

}  // namespace

const std::array<std::string_view, 33> kPlacementNames = {
    "",    "Sun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep", "Plu", "Moo",
    "Nod", "Jun", "Cer", "Pal", "Ves", "Chi", "Cup", "Had", "Zeu", "Kro", "Apo",
    "Adm", "Vul", "Pos", "Asc", "2nd", "3rd", "4th", "5th", "6th", "Vtx", "M.C"};

float mbf_single_to_float(const std::uint8_t bytes[4]) {
  const std::uint32_t exponent = bytes[3];
  if (exponent == 0) return 0.0f;
  const std::uint32_t sign = bytes[2] >> 7;
  const std::uint32_t mantissa =
      (static_cast<std::uint32_t>(bytes[2] & 0x7f) << 16) | (bytes[1] << 8) | bytes[0];
  std::uint32_t bits;
  if (exponent >= 3) {
    // IEEE biased exponent = (E - 129) + 127.
    bits = (sign << 31) | ((exponent - 2) << 23) | mantissa;
  } else {
    // 2^-128 and 2^-127 lie below the IEEE normals: the value is
    // (2^23 + M) * 2^(E - 152), an IEEE denormal in units of 2^-149, rounded
    // to nearest, ties to even. A carry out of the fraction gives the
    // smallest normal, which the bit pattern expresses by itself.
    const std::uint32_t shift = 3 - exponent;
    const std::uint32_t full = (1u << 23) | mantissa;
    std::uint32_t fraction = full >> shift;
    const std::uint32_t rest = full & ((1u << shift) - 1);
    const std::uint32_t half = 1u << (shift - 1);
    if (rest > half || (rest == half && (fraction & 1))) ++fraction;
    bits = (sign << 31) | fraction;
  }
  return std::bit_cast<float>(bits);
}

void float_to_mbf_single(float value, std::uint8_t bytes[4]) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t sign = bits >> 31;
  const std::uint32_t biased = (bits >> 23) & 0xff;
  std::uint32_t fraction = bits & kSingleMantissaMask;
  std::uint32_t exponent;
  if (biased == 0xff) {
    if (fraction != 0) return put_single_bytes(bytes, 0, 0, 0);      // NaN
    return put_single_bytes(bytes, sign, 255, kSingleMantissaMask);  // infinity
  }
  if (biased == 0) {
    if (fraction == 0) return put_single_bytes(bytes, 0, 0, 0);
    // Denormal: fraction × 2^-149 with its highest bit at position p has the
    // MBF exponent p - 20.
    const int highest = std::bit_width(fraction) - 1;
    if (highest < 21) return put_single_bytes(bytes, 0, 0, 0);
    exponent = static_cast<std::uint32_t>(highest - 20);
    fraction = (fraction << (23 - highest)) & kSingleMantissaMask;
  } else {
    exponent = biased + 2;
    if (exponent > 255) return put_single_bytes(bytes, sign, 255, kSingleMantissaMask);
  }
  put_single_bytes(bytes, sign, exponent, fraction);
}

double mbf_double_to_double(const std::uint8_t bytes[8]) {
  const std::uint64_t exponent = bytes[7];
  if (exponent == 0) return 0.0;
  const std::uint64_t sign = bytes[6] >> 7;
  std::uint64_t mantissa = static_cast<std::uint64_t>(bytes[6] & 0x7f) << 48;
  for (int i = 0; i < 6; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  // Keep the top 52 of the 55 bits, rounding to nearest, ties to even.
  std::uint64_t fraction = mantissa >> 3;
  const std::uint64_t rest = mantissa & 7;
  if (rest > 4 || (rest == 4 && (fraction & 1))) ++fraction;
  std::uint64_t biased = exponent + 894;  // (E - 129) + 1023
  if (fraction == (1ULL << 52)) {
    fraction = 0;
    ++biased;
  }
  return std::bit_cast<double>((sign << 63) | (biased << 52) | fraction);
}

void double_to_mbf_double(double value, std::uint8_t bytes[8]) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t sign = bits >> 63;
  const std::uint64_t biased = (bits >> 52) & 0x7ff;
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (biased == 0x7ff) {
    if (fraction != 0) return put_double_bytes(bytes, 0, 0, 0);      // NaN
    return put_double_bytes(bytes, sign, 255, kDoubleMantissaMask);  // infinity
  }
  // MBF exponent = biased - 894; below 1 is written as 0, above 255 as the
  // largest magnitude. IEEE denormals are far below and fall in the first.
  if (biased < 895) return put_double_bytes(bytes, 0, 0, 0);
  if (biased > 1149) return put_double_bytes(bytes, sign, 255, kDoubleMantissaMask);
  put_double_bytes(bytes, sign, biased - 894, fraction << 3);
}

std::string fit_text(std::string_view text, std::size_t width) {
  std::string fitted(text.substr(0, width));
  fitted.resize(width, ' ');
  return fitted;
}

std::string chart_label(const std::uint8_t* record_bytes) {
  return std::string(record_bytes, record_bytes + kNameWidth);
}

ChartRecord decode_chart(const RecordBytes& bytes) {
  ChartRecord chart;
  chart.Name = get_text(bytes, kNameAt, kNameWidth);
  chart.Year = get_int16(bytes, kYearAt);
  chart.Month = get_int16(bytes, kMonthAt);
  chart.Day = get_int16(bytes, kDayAt);
  chart.Time = get_single(bytes, kTimeAt);
  chart.Longitude = get_single(bytes, kLongitudeAt);
  chart.Latitude = get_single(bytes, kLatitudeAt);
  chart.ChartType = get_text(bytes, kChartTypeAt, 1);
  chart.HouseSystem = get_text(bytes, kHouseSystemAt, kHouseSystemWidth);
  chart.Zone = get_single(bytes, kZoneAt);
  for (int k = 1; k <= kPlacementCount; ++k) {
    chart.Placement[k] = get_single(bytes, kPlacementAt + 4 * (k - 1));
  }
  chart.Aux1 = mbf_double_to_double(bytes.data() + kAux1At);
  for (int k = 1; k <= kBodyCount; ++k) {
    chart.BodyAux[k] = get_single(bytes, kBodyAuxAt + 4 * (k - 1));
  }
  chart.RetroFlag = get_text(bytes, kRetroFlagAt, kBodyCount);
  chart.Aux2 = mbf_double_to_double(bytes.data() + kAux2At);
  chart.Aux3 = mbf_double_to_double(bytes.data() + kAux3At);
  chart.original = bytes;
  return chart;
}

RecordBytes encode_chart(const ChartRecord& chart) {
  const RecordBytes& original = chart.original;
  RecordBytes bytes = original;
  put_text(bytes, kNameAt, kNameWidth, chart.Name);
  put_int16(bytes, kYearAt, chart.Year);
  put_int16(bytes, kMonthAt, chart.Month);
  put_int16(bytes, kDayAt, chart.Day);
  put_single(bytes, original, kTimeAt, chart.Time);
  put_single(bytes, original, kLongitudeAt, chart.Longitude);
  put_single(bytes, original, kLatitudeAt, chart.Latitude);
  put_text(bytes, kChartTypeAt, 1, chart.ChartType);
  put_text(bytes, kHouseSystemAt, kHouseSystemWidth, chart.HouseSystem);
  put_single(bytes, original, kZoneAt, chart.Zone);
  for (int k = 1; k <= kPlacementCount; ++k) {
    put_single(bytes, original, kPlacementAt + 4 * (k - 1), chart.Placement[k]);
  }
  put_double(bytes, original, kAux1At, chart.Aux1);
  for (int k = 1; k <= kBodyCount; ++k) {
    put_single(bytes, original, kBodyAuxAt + 4 * (k - 1), chart.BodyAux[k]);
  }
  put_text(bytes, kRetroFlagAt, kBodyCount, chart.RetroFlag);
  put_double(bytes, original, kAux2At, chart.Aux2);
  put_double(bytes, original, kAux3At, chart.Aux3);
  return bytes;
}

ChartRecord blank_chart() {
  RecordBytes bytes{};
  auto blank = [&](std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes[at + i] = ' ';
  };
  blank(kNameAt, kNameWidth);
  blank(kChartTypeAt, 1);
  blank(kHouseSystemAt, kHouseSystemWidth);
  blank(kRetroFlagAt, kBodyCount);
  blank(kReservedAt, kReservedWidth);
  return decode_chart(bytes);
}

ChartRecord record_from(const ChartRecord& chart) {
  ChartRecord record = chart;
  std::fill_n(record.original.begin() + kReservedAt, kReservedWidth, ' ');
  return record;
}

std::string_view chart_type_word(std::string_view chart_type) {
  switch (chart_type.empty() ? '\0' : chart_type.front()) {
    case 'G':
    case 'g':
      return "Geocentric";
    case 'C':
    case 'c':
      return "Composite";
    case 'H':
    case 'h':
      return "Heliocentric";
    case 'A':
    case 'a':
      return "Arc";
    default:
      return "Harmonic";
  }
}

}  // namespace quor
