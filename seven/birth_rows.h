// Birth data in bulk: a CSV file whose header row names its columns, a
// row a chart. The columns SEVEN reads:
//
//   name    the chart's label (UTF-8; cut to 30 characters, letters in capitals)
//   date    yyyy-mm-dd
//   time    hh:mm or hh:mm:ss, local time (24:00 the end of the day)
//   zone    a zone name of the zone database (Europe/Paris), or hours East
//           of Greenwich with their sign (+01:00, -0500, +5.5; 0 alone
//           needs none)
//   lon     decimal degrees, East positive
//   lat     decimal degrees, North positive
//   house   optional: the house system 1 to 9
//   zodiac  optional: T (tropical) or S (sidereal)
//
// Columns may stand in any order, names in any case; other columns are
// passed over. Fields may be quoted ("Smith, John"), a quote inside written
// twice; a quoted field may hold a line end. Blank lines are passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/files.h"

namespace quor::seven {

struct BirthRow {
  std::int64_t line = 0;  // the line the row starts on
  std::string name;       // CP437, capitals, at most 30 characters
  int year = 0, month = 0, day = 0;
  int clock = 0;  // local seconds after midnight, 0 to 86400
  // The zone as the row gives it: a name, or hours East.
  std::string zone_name;
  double zone_east = 0;
  double east_longitude = 0, latitude = 0;
  std::optional<int> house;
  std::optional<bool> sidereal;
};

// Reads a CSV file of birth rows, one row at a time, memory flat in the
// file's size.
class BirthRowReader {
 public:
  // Opens the file and reads its header; the empty text, else what is
  // wrong with the file or its header.
  std::string open(const std::string& file);
  // The next row: true with `row` filled, or with `fault` set when the row
  // does not read (what is wrong with it); false at the end of the file.
  bool next(BirthRow& row, std::string& fault);
  // Bytes read so far and in all, for the progress.
  std::uintmax_t consumed() const { return offset_ - (buffer_.size() - at_); }
  std::uintmax_t size() const { return size_; }
  // Set when the file could not be read to its end.
  const std::string& failure() const { return failure_; }

 private:
  // The fields of the next record and the line it starts on; false at the end.
  bool next_record(std::vector<std::string>& fields, std::int64_t& line);
  bool fill();

  RecordFile file_;
  std::string name_;
  std::uintmax_t size_ = 0, offset_ = 0;
  std::string buffer_;
  std::size_t at_ = 0;
  std::int64_t line_ = 1;
  std::string failure_;
  // Columns of name, date, time, zone, lon, lat, house, zodiac (-1: none).
  int columns_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::size_t header_fields_ = 0;
  std::vector<std::string> fields_;
};

// The checks of one field each; nothing when the text does not read.
struct BirthDate {
  int year, month, day;
};
std::optional<BirthDate> read_birth_date(std::string_view text);
std::optional<int> read_clock(std::string_view text);
// Hours East: "+01:00", "-0500", "+5.5", "+1"; zero may go without sign.
std::optional<double> read_zone_hours_east(std::string_view text);
std::optional<double> read_degrees(std::string_view text, double limit);

// Years the calculation covers, and the latitude limit in decimal degrees
// (66 degrees 33 minutes, the polar circles).
inline constexpr int kFirstBirthYear = 1800, kLastBirthYear = 2399;
inline constexpr double kLatitudeLimitDegrees = 66.55;

}  // namespace quor::seven
