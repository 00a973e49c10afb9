// The 400-byte chart record and its Microsoft Binary Format numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

inline constexpr int kRecordLength = 400;
using RecordBytes = std::array<std::uint8_t, kRecordLength>;

inline constexpr int kPlacementCount = 32;  // Sun .. Midheaven
inline constexpr int kBodyCount = 24;       // bodies with BodyAux and RetroFlag
inline constexpr std::size_t kNameWidth = 30;
inline constexpr std::size_t kHouseSystemWidth = 15;

// MBF <-> IEEE.
//
// Reading: E = 0 is 0 whatever the other bytes hold. Every MBF single fits
// an IEEE single: E 3..255 exactly, E 1 and 2 (below 2^-126) as the nearest
// IEEE denormal. An MBF double keeps the top 52 of its 55 mantissa bits,
// rounded to nearest (ties to even), which may carry into the exponent.
//
// Writing: a value whose MBF exponent would fall below 1 (tiny values,
// IEEE denormals below 2^-128, zeros of either sign) is written as all zero
// bytes; one too large for MBF (IEEE single from 2^127 up, infinities) is
// written as the largest MBF magnitude with its sign; NaN is written as 0.
float mbf_single_to_float(const std::uint8_t bytes[4]);
void float_to_mbf_single(float value, std::uint8_t bytes[4]);
double mbf_double_to_double(const std::uint8_t bytes[8]);
void double_to_mbf_double(double value, std::uint8_t bytes[8]);

// Placement abbreviations, index 1 to 32 (index 0 unused).
extern const std::array<std::string_view, 33> kPlacementNames;

struct ChartRecord {
  std::string Name;  // 30 characters as stored
  std::int16_t Year = 0;
  std::int16_t Month = 0;
  std::int16_t Day = 0;
  float Time = 0;
  float Longitude = 0;      // DDD.MM, West positive
  float Latitude = 0;       // DD.MM, North positive
  std::string ChartType;    // 1 character
  std::string HouseSystem;  // 15 characters
  float Zone = 0;
  std::array<float, 33> Placement{};  // 1 to 32 used
  double Aux1 = 0;
  std::array<float, 25> BodyAux{};  // 1 to 24 used
  std::string RetroFlag;            // 24 characters, body k at index k-1
  double Aux2 = 0;
  double Aux3 = 0;
  // The bytes the record was read from. A number whose value is unchanged
  // goes back as these bytes (so unusual encodings survive a rewrite), and
  // Reserved always does.
  RecordBytes original{};
};

// Pure conversions between the 400 bytes and the structure. encode_chart
// writes the texts fitted to their widths, the integers, and every number
// whose value differs from what its original bytes read as; all other bytes
// are the original ones, so decode then encode gives the bytes back.
ChartRecord decode_chart(const RecordBytes& bytes);
RecordBytes encode_chart(const ChartRecord& chart);

// The label of a record (its first 30 bytes) as stored.
std::string chart_label(const std::uint8_t* record_bytes);

// A blank record to fill in: texts blank, numbers 0, Reserved blank.
ChartRecord blank_chart();
// A new record made from another one: every field as that one holds it (so
// what the new record does not change goes out byte for byte), Reserved
// blank as in every new record.
ChartRecord record_from(const ChartRecord& chart);

// "Geocentric", "Composite", "Heliocentric", "Arc" or "Harmonic", by the
// first character of the chart type in either case.
std::string_view chart_type_word(std::string_view chart_type);

// Text fitted to a field: cut to width or padded with blanks.
std::string fit_text(std::string_view text, std::size_t width);

}  // namespace quor
