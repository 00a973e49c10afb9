/*
 * Reads birth data from a CSV file record by record, giving for each either a filled row or a
 * fault in words. A reader must be opened first: open reads the header and notes where each known
 * column stands, so the columns may come in any order and unknown ones are ignored. fill brings in
 * the bytes, next_record splits them into fields, and next passes the fields to the small parsers.
 * A faulty row does not end the reading; false from next means the end of the file or a read
 * failure, and the caller must ask failure() which it was.
 */
#include "seven/birth_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/chart_record.h"
#include "lib/characters.h"
#include "lib/picture.h"

namespace quor::seven {

namespace {

constexpr std::size_t kReadPiece = 1 << 16;
// A record that has not ended after this many bytes is no row of birth data.
constexpr std::size_t kLongestRecord = 1 << 16;

// The order matters: the first six are the required columns, and the names below stand in the same
// order.
enum Column { kName, kDate, kTime, kZone, kLon, kLat, kHouse, kZodiac, kColumns };
constexpr std::string_view kColumnNames[kColumns] = {"name", "date", "time",  "zone",
                                                     "lon",  "lat",  "house", "zodiac"};
constexpr int kRequiredColumns = 6;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of 1 to `most` digits at the start of text, taken off it.
std::optional<int> digits(std::string_view& text, std::size_t least, std::size_t most) {
  // At most `most` digits are taken and further ones stay in the text, where the caller's next
  // test meets them: 20250-01-01 leaves a 0 where the first dash should be.
  std::size_t n = 0;
  while (n < text.size() && n < most && is_digit(text[n])) ++n;
  if (n < least) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

bool take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap years only when 400 divides them: February has 28 days in 1900 and 29
  // in 2000. The month must already be from 1 to 12, as it indexes the table.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<double> decimal(std::string_view text) {
  text = trimmed(text);
  // from_chars takes a leading minus but no plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Plain decimals only: no exponent, no "inf".
  for (char c : text) {
    if (!is_digit(c) && c != '.' && c != '-') return std::nullopt;
  }
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                             std::chars_format::fixed);
  // The number must use up the whole text: 1-2 passes the character test above, but the conversion
  // stops at the dash.
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

bool is_zone_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '/' ||
         c == '_' || c == '-' || c == '+';
}

}  // namespace

std::optional<BirthDate> read_birth_date(std::string_view text) {
  text = trimmed(text);
  const std::optional<int> year = digits(text, 4, 4);
  if (!year || !take(text, '-')) return std::nullopt;
  const std::optional<int> month = digits(text, 1, 2);
  if (!month || !take(text, '-')) return std::nullopt;
  const std::optional<int> day = digits(text, 1, 2);
  if (!day || !text.empty()) return std::nullopt;
  // The month is tested before days_in_month is called, which relies on it.
  if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  return BirthDate{*year, *month, *day};
}

std::optional<int> read_clock(std::string_view text) {
  text = trimmed(text);
  const std::optional<int> hours = digits(text, 1, 2);
  if (!hours || !take(text, ':')) return std::nullopt;
  const std::optional<int> minutes = digits(text, 2, 2);
  if (!minutes) return std::nullopt;
  int seconds = 0;
  if (take(text, ':')) {
    const std::optional<int> s = digits(text, 2, 2);
    if (!s) return std::nullopt;
    seconds = *s;
  }
  if (!text.empty() || *minutes > 59 || seconds > 59 || *hours > 24) return std::nullopt;
  const int clock = *hours * 3600 + *minutes * 60 + seconds;
  // 24:00 is accepted as 86400 seconds, the end of the day, but 24:00:01 gives 86401 and is
  // refused.
  if (clock > 24 * 3600) return std::nullopt;
  return clock;
}

// The form is chosen by what follows the first one or two digits. +5:30, +0530 and +5.5 all give
// 5.5, while +530 has only three digits, is read as the decimal 530 and fails the limit.
std::optional<double> read_zone_hours_east(std::string_view text) {
  text = trimmed(text);
  double sign = 0;
  if (take(text, '+')) {
    sign = 1;
  } else if (take(text, '-')) {
    sign = -1;
  }
  double hours = 0;
  // The digits are tried on a copy, because the decimal form has to be read again from its first
  // digit.
  std::string_view rest = text;
  const std::optional<int> whole = digits(rest, 1, 2);
  if (!whole) return std::nullopt;
  if (rest.empty()) {
    hours = *whole;
  } else if (rest.front() == ':' || (text.size() == 4 && rest.size() == 2)) {
    // +hh:mm, or +hhmm
    take(rest, ':');
    const std::optional<int> minutes = digits(rest, 2, 2);
    if (!minutes || !rest.empty() || *minutes > 59) return std::nullopt;
    hours = *whole + *minutes / 60.0;
  } else {
    const std::optional<double> value = decimal(text);
    if (!value || *value < 0) return std::nullopt;
    hours = *value;
  }
  // The limit holds for the minutes too: 14:00 passes and 14:30 does not.
  if (hours > 14) return std::nullopt;
  // Without its sign a zone could be meant either way round: only 0 needs
  // none.
  if (sign == 0) {
    if (hours != 0) return std::nullopt;
    sign = 1;
  }
  // A text of -0 gives a minus zero here, which still compares equal to 0.
  return sign * hours;
}

std::optional<double> read_degrees(std::string_view text, double limit) {
  const std::optional<double> value = decimal(text);
  if (!value || std::fabs(*value) > limit) return std::nullopt;
  return value;
}

// --- The file ------------------------------------------------------------------

bool BirthRowReader::fill() {
  // The bytes already read are dropped and the rest moves to the front, so a position in the
  // buffer kept from before this call no longer holds.
  buffer_.erase(0, at_);
  at_ = 0;
  if (offset_ >= size_) return false;
  const std::size_t before = buffer_.size();
  // Never asks for bytes beyond the known length, so a shorter answer means a read failure and not
  // the end of the file.
  const auto wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(kReadPiece, size_ - offset_));
  buffer_.resize(before + wanted);
  const std::size_t got =
      file_.read_at(offset_, reinterpret_cast<std::uint8_t*>(buffer_.data() + before), wanted);
  buffer_.resize(before + got);
  offset_ += got;
  if (got < wanted) {
    failure_ = name_ + ": the file could not be read";
    // Taking the place reached as the end makes later calls return false instead of trying again.
    size_ = offset_;
  }
  return got > 0;
}

bool BirthRowReader::next_record(std::vector<std::string>& fields, std::int64_t& line) {
  fields.clear();
  for (;;) {
    if (at_ == buffer_.size() && !fill()) return false;
    // Blank lines are passed over.
    const char c = buffer_[at_];
    if (c == '\n') {
      ++line_;
      ++at_;
    } else if (c == '\r') {
      ++at_;
    } else {
      break;
    }
  }
  // The line is noted where the record begins, since line breaks inside quotes move line_ on
  // before the record ends.
  line = line_;
  fields.emplace_back();
  bool quoted = false, was_quoted = false;
  std::size_t length = 0;
  for (;;) {
    // A last record without a line break ends here and is still returned.
    if (at_ == buffer_.size() && !fill()) break;
    const char c = buffer_[at_++];
    if (++length > kLongestRecord) {
      // No row: what is left of it is read as the next one's.
      fields.assign(1, std::string());
      return true;
    }
    if (quoted) {
      if (c == '"') {
        // A quote inside quotes may close the field or be the first of a doubled one. The
        // following byte decides, and when the quote is the last in the buffer that byte must be
        // fetched first.
        if (at_ == buffer_.size()) fill();
        if (at_ < buffer_.size() && buffer_[at_] == '"') {
          fields.back() += '"';
          ++at_;
        } else {
          quoted = false;
        }
      } else {
        // Inside quotes line breaks and commas belong to the field.
        if (c == '\n') ++line_;
        fields.back() += c;
      }
      continue;
    }
    // A quote opens a quoted field only when nothing but blanks came before it, and only once a
    // field. Elsewhere it is an ordinary character, as in 5"2.
    if (c == '"' && !was_quoted && trimmed(fields.back()).empty()) {
      fields.back().clear();
      quoted = was_quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
      was_quoted = false;
    } else if (c == '\n') {
      ++line_;
      // Only a line feed ends a record; carriage returns outside quotes are dropped, so both kinds
      // of line ending read alike.
      break;
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return true;
}

std::string BirthRowReader::open(const std::string& file) {
  name_ = file;
  const RecordFile::Opening opened = file_.open(resolve(file));
  if (opened.result == RecordFile::Opening::Result::missing) return "That File Was Not Found.";
  if (opened.result != RecordFile::Opening::Result::opened) return opened.reason;
  size_ = file_.stamp() ? file_.stamp()->length : 0;
  // A byte-order mark before the header is no part of it.
  fill();
  // The mark must be skipped before the header is split, or it would become part of the first
  // column's name and that name would not be recognised.
  if (buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
  std::int64_t line = 0;
  if (!next_record(fields_, line)) return "The File Is Empty.";
  header_fields_ = fields_.size();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string name = lower(trimmed(fields_[i]));
    for (int column = 0; column < kColumns; ++column) {
      if (name != kColumnNames[column]) continue;
      // A position of 0 or more means the name was already met. Only known columns are tested, so
      // ignored ones may share a name.
      if (columns_[column] >= 0) return "The Header Names The Column " + name + " Twice.";
      columns_[column] = static_cast<int>(i);
    }
  }
  for (int column = 0; column < kRequiredColumns; ++column) {
    if (columns_[column] < 0) {
      return "The Header Has No Column " + std::string(kColumnNames[column]) +
             " (name,date,time,zone,lon,lat).";
    }
  }
  return {};
}

bool BirthRowReader::next(BirthRow& row, std::string& fault) {
  fault.clear();
  row = BirthRow{};
  if (!next_record(fields_, row.line)) return false;
  // Fields are found by position, so a row of another length cannot be matched to the header. A
  // name with an unquoted comma is caught here, as it makes one field too many.
  if (fields_.size() != header_fields_) {
    fault = "The Row Has" + number_text(static_cast<int>(fields_.size())) +
            " Fields, The Header" + number_text(static_cast<int>(header_fields_)) + ".";
    return true;
  }
  // A column the header lacks reads as empty, just like an empty cell, so house and zodiac then
  // stay unset for the defaults. The views point into fields_, which the next record overwrites;
  // what the row keeps is copied.
  auto field = [&](Column column) -> std::string_view {
    return columns_[column] < 0 ? std::string_view() : std::string_view(fields_[static_cast<std::size_t>(columns_[column])]);
  };

  std::string name = cp437_of_utf8(trimmed(field(kName)));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name.empty()) {
    fault = "The Name Is Empty.";
    return true;
  }
  // Cut after the conversion to code page 437, where a character is one byte; cutting the UTF-8
  // text could split a character.
  row.name = name.substr(0, kNameWidth);

  const std::optional<BirthDate> date = read_birth_date(field(kDate));
  if (!date) {
    fault = "The Date Is Not A Date yyyy-mm-dd.";
    return true;
  }
  if (date->year < kFirstBirthYear || date->year > kLastBirthYear) {
    fault = "The Year Must Be From 1800 To 2399.";
    return true;
  }
  row.year = date->year;
  row.month = date->month;
  row.day = date->day;

  const std::optional<int> clock = read_clock(field(kTime));
  if (!clock) {
    fault = "The Time Is Not hh:mm Or hh:mm:ss To 24:00.";
    return true;
  }
  row.clock = *clock;

  const std::string_view zone = trimmed(field(kZone));
  // The first character decides: a sign or digit means hours, anything else a name, so Etc/GMT+5
  // is a name. Whether that zone exists is not looked up here.
  if (!zone.empty() && (zone.front() == '+' || zone.front() == '-' || is_digit(zone.front()))) {
    const std::optional<double> hours = read_zone_hours_east(zone);
    if (!hours) {
      fault = "The Zone Is Not Hours East With Their Sign (+01:00), -14 To +14, Or A Name.";
      return true;
    }
    row.zone_east = *hours;
  } else if (!zone.empty() && std::all_of(zone.begin(), zone.end(), is_zone_name_character)) {
    row.zone_name = std::string(zone);
  } else {
    fault = "The Zone Is Not Hours East With Their Sign (+01:00), -14 To +14, Or A Name.";
    return true;
  }

  // East and North are positive here, and both limits themselves are allowed.
  const std::optional<double> lon = read_degrees(field(kLon), 180);
  if (!lon) {
    fault = "The Longitude Is Not Decimal Degrees, -180 To 180.";
    return true;
  }
  row.east_longitude = *lon;
  const std::optional<double> lat = read_degrees(field(kLat), kLatitudeLimitDegrees);
  if (!lat) {
    fault = "The Latitude Is Not Decimal Degrees, -66.55 To 66.55.";
    return true;
  }
  row.latitude = *lat;

  const std::string_view house = trimmed(field(kHouse));
  if (!house.empty()) {
    std::string_view rest = house;
    // One digit is taken and nothing may follow it, so 10 is refused for the 0 left over and 0 for
    // being below 1.
    const std::optional<int> number = digits(rest, 1, 1);
    if (!number || !rest.empty() || *number < 1) {
      fault = "The House System Must Be From 1 To 9.";
      return true;
    }
    row.house = *number;
  }
  const std::string_view zodiac = trimmed(field(kZodiac));
  if (!zodiac.empty()) {
    if (zodiac == "T" || zodiac == "t") {
      row.sidereal = false;
    } else if (zodiac == "S" || zodiac == "s") {
      row.sidereal = true;
    } else {
      fault = "The Zodiac Must Be T Or S.";
      return true;
    }
  }
  return true;
}

}  // namespace quor::seven
