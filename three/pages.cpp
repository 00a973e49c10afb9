// The three pages of a raw chart: the fields, the placements, the dump.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/lookup.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "three/three.h"

namespace quor {

namespace {

// --- The pages' texts and columns ------------------------------------------------

constexpr std::string_view kFieldsTitle = "The Fields";
constexpr std::string_view kPlacementsTitle = "The Placements";
constexpr std::string_view kDumpTitle = "The 400 Bytes";

// The heading of a page: "Raw Chart 3 Of DEMO.DAT, Page 1 Of 3: The Fields".
constexpr std::string_view kHeadingLead = "Raw Chart ";
constexpr std::string_view kHeadingTable = " Of ";
constexpr std::string_view kHeadingPage = ", Page ";
constexpr std::string_view kHeadingOf = " Of ";
constexpr std::string_view kHeadingTitle = ": ";

// Page 1: the field's name, its offset, its bytes in hex, its value.
constexpr std::size_t kFieldNameWidth = 12, kOffsetWidth = 3, kBytesWidth = 23;
constexpr std::string_view kColumnGap = "  ";
// The headings stand where field_line puts the columns: 12 for the name, 3 for the offset, a gap
// of 2, 23 for the bytes, another gap of 2. A changed width needs this text changed too.
constexpr std::string_view kFieldHeading = "Field        At  Bytes                    Value";

// The kind selects how field_value decodes a field, and whether field_bytes spells out its bytes
// or only counts them.
enum class FieldKind { text, integer, single, real8, character, reserved };
// The offset counts from the first byte of the record and the width is in bytes. The numeric kinds
// read a fixed 2, 4 or 8 bytes whatever the width says, so the two must agree.
struct RecordField {
  std::string_view name;
  int offset;
  int width;
  FieldKind kind;
};
// In record order, which is also the order of the lines on page 1. Bytes 68 to 195 and 204 to 323
// are left out here; the arrays that page 2 shows begin in those gaps.
constexpr RecordField kRecordFields[] = {
    {"Name", 0, 30, FieldKind::text},         {"Year", 30, 2, FieldKind::integer},
    {"Month", 32, 2, FieldKind::integer},     {"Day", 34, 2, FieldKind::integer},
    {"Time", 36, 4, FieldKind::single},       {"Longitude", 40, 4, FieldKind::single},
    {"Latitude", 44, 4, FieldKind::single},   {"ChartType", 48, 1, FieldKind::character},
    {"HouseSystem", 49, 15, FieldKind::text}, {"Zone", 64, 4, FieldKind::single},
    {"Aux1", 196, 8, FieldKind::real8},       {"Aux2", 324, 8, FieldKind::real8},
    {"Aux3", 332, 8, FieldKind::real8},       {"Reserved", 340, 60, FieldKind::reserved},
};
// The same offsets as in the table above. aux_meaning tells the three values apart by them, so a
// field moved there must be moved here as well.
constexpr int kAux1 = 196, kAux2 = 324, kAux3 = 332;

// What the chart calculation keeps in the 8-byte values.
constexpr std::string_view kJulianDayLead = "Julian Day Of ";
constexpr std::string_view kUniversalTime = " UT";
constexpr std::string_view kTropical = "Tropical Zodiac";
constexpr std::string_view kSidereal = "Sidereal Zodiac: Ayanamsa In Degrees";
constexpr std::string_view kSiderealTimeLead = "ARMC, As Sidereal Time ";

constexpr std::string_view kBytesWord = " Bytes";
constexpr std::string_view kAllBlanks = "All Blanks";
constexpr std::string_view kAllZero = "All Zero Bytes";
// Names the dump by its page number, which holds as long as raw_pages returns the dump third.
constexpr std::string_view kMixed = "Mixed Bytes: See Page 3";

// Page 2: abbreviation, value, sign notation, BodyAux and RetroFlag.
constexpr std::size_t kValueWidth = 25, kSignWidth = 6;
constexpr std::string_view kPlacementHeading =
    "Pla  Value                      Sign    BodyAux                    Flag";
constexpr std::string_view kAbsent = "Absent";
// Each is the offset of the first element. Placements and BodyAux advance by 4 bytes, RetroFlag by
// 1.
constexpr int kPlacementOffset = 68, kBodyAuxOffset = 204, kRetroFlagOffset = 300;

// Page 3: the offset of the line, two groups of eight bytes, the characters.
constexpr int kDumpBytesPerLine = 16;
constexpr std::string_view kDumpHeading =
    " At  Bytes In Hex                                      Characters";

// The years a Julian day is read as a date: 1 to 9999.
constexpr double kFirstJulianDay = 1721425.5, kEndJulianDay = 5373484.5;
// Midnight at the start of 1 January 1970. Julian days begin at noon, hence the half.
constexpr double kUnixEpochJulianDay = 2440587.5;

// --- Helpers ----------------------------------------------------------------

std::string hex_bytes(const std::uint8_t* bytes, int count) {
  // Blanks go between the bytes only, so n bytes take 3n - 1 characters: 4 give 11, and 8 give 23,
  // which is exactly kBytesWidth.
  std::string out;
  char two[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    if (i > 0) out += ' ';
    out += two;
  }
  return out;
}

bool all_bytes(const std::uint8_t* bytes, int count, std::uint8_t value) {
  for (int i = 0; i < count; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

// The value of a real with the mark of its reading.
std::string marked_value(RealReading reading, const std::string& value) {
  // For an odd zero the value is dropped and the mark stands alone; a rounded value keeps its
  // digits and gets the mark behind them.
  switch (reading) {
    case RealReading::odd_zero:
      return std::string(kOddZeroText);
    case RealReading::rounded:
      return value + std::string(kRoundedMark);
    case RealReading::exact:
      break;
  }
  return value;
}

double stored_double(const RecordBytes& bytes, int offset) {
  return mbf_double_to_double(bytes.data() + offset);
}

std::string field_value(const RecordBytes& bytes, const RecordField& field) {
  const std::uint8_t* at = bytes.data() + field.offset;
  switch (field.kind) {
    case FieldKind::text:
      return quoted_field(std::string_view(reinterpret_cast<const char*>(at),
                                           static_cast<std::size_t>(field.width)));
    case FieldKind::integer:
      // The low byte comes first. C6 07 is 0x07C6, or 1990; the cast to 16 bits makes FF FF come
      // out as -1 instead of 65535.
      return std::to_string(static_cast<std::int16_t>(at[0] | (at[1] << 8)));
    case FieldKind::single:
      return single_value_text(at);
    case FieldKind::real8:
      return double_value_text(at);
    case FieldKind::character: {
      // A printable byte in quotes, so that a blank can be seen.
      const std::string_view type(reinterpret_cast<const char*>(at), 1);
      const std::string byte = byte_text(at[0]);
      // byte_text returns one character for a printable byte and at least three for others, such
      // as <0>, so the size tells which form it chose. If the type has no word, field_line drops
      // the blank left at the end.
      return (byte.size() == 1 ? quoted_field(type) : byte) + " " +
             std::string(chart_type_word(type));
    }
    case FieldKind::reserved:
      if (all_bytes(at, field.width, ' ')) return std::string(kAllBlanks);
      if (all_bytes(at, field.width, 0)) return std::string(kAllZero);
      return std::string(kMixed);
  }
  return {};
}

std::string field_bytes(const RecordBytes& bytes, const RecordField& field) {
  // These fields are too long for the hex column: the 15 bytes of HouseSystem alone would need 44
  // characters where 23 are kept.
  if (field.kind == FieldKind::text || field.kind == FieldKind::reserved) {
    return std::to_string(field.width) + std::string(kBytesWord);
  }
  return hex_bytes(bytes.data() + field.offset, field.width);
}

std::string field_line(std::string_view name, std::string_view offset, std::string_view hex,
                       std::string_view value) {
  return remove_trailing_blanks(pad_right(name, kFieldNameWidth) + pad_left(offset, kOffsetWidth) +
                                std::string(kColumnGap) + pad_right(hex, kBytesWidth) +
                                std::string(kColumnGap) + std::string(value));
}

// A line under a field's value that says what it stands for.
std::string meaning_line(std::string_view meaning) { return field_line("", "", "", meaning); }

// A chart the calculation saved holds the Julian day of its moment in Aux1.
// Only then do Aux2 and Aux3 mean the zodiac and the ARMC.
std::string aux_meaning(const RecordBytes& bytes, int offset) {
  // An Aux1 outside the dates that julian_day_time accepts silences all three meanings. Without
  // this test a chart with zeros in these fields would be called tropical, since a zero Aux2 is
  // read that way.
  if (julian_day_time(stored_double(bytes, kAux1)).empty()) return {};
  const double value = stored_double(bytes, offset);
  if (offset == kAux1) {
    return std::string(kJulianDayLead) + julian_day_time(value) + std::string(kUniversalTime);
  }
  if (offset == kAux2) {
    if (value == 0) return std::string(kTropical);
    // An Aux2 that cannot be an angle gives an empty text, and field_page then adds no line.
    return value > 0 && value < 360 ? std::string(kSidereal) : std::string();
  }
  if (value < 0 || value >= 360) return {};
  // 15 degrees of right ascension are one hour of sidereal time.
  const long long seconds = std::llround(value / 15 * 3600) % (24 * 3600);
  char time[16];
  // An ARMC of 187.5 is 45000 seconds and prints as 12:30:00. One of 359.999 rounds up to 86400
  // seconds, which the remainder above turns into 0:00:00 and not 24:00:00.
  std::snprintf(time, sizeof time, "%2lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return std::string(kSiderealTimeLead) + time;
}

// A placement not above 0 is absent, whatever its bytes.
std::string sign_text(float value) { return value > 0 ? sign_of(value) : std::string(kAbsent); }

}  // namespace

// --- Reading a stored number --------------------------------------------------

RealReading single_reading(const std::uint8_t bytes[4]) {
  // The last byte is the exponent, and an exponent of 0 makes the number zero whatever the other
  // bytes hold. 00 00 00 00 is therefore exact, while 01 00 00 00 is an odd zero.
  if (bytes[3] == 0) return all_bytes(bytes, 3, 0) ? RealReading::exact : RealReading::odd_zero;
  std::uint8_t again[4];
  float_to_mbf_single(mbf_single_to_float(bytes), again);
  // The number is converted and stored again; if one byte comes back different, the value shown is
  // not quite the value stored.
  return std::memcmp(again, bytes, 4) == 0 ? RealReading::exact : RealReading::rounded;
}

// Works as single_reading does, but rounding is more likely here: the stored format has 56
// significant bits and an IEEE double 53, so the lowest three can be lost.
RealReading double_reading(const std::uint8_t bytes[8]) {
  if (bytes[7] == 0) return all_bytes(bytes, 7, 0) ? RealReading::exact : RealReading::odd_zero;
  std::uint8_t again[8];
  double_to_mbf_double(mbf_double_to_double(bytes), again);
  return std::memcmp(again, bytes, 8) == 0 ? RealReading::exact : RealReading::rounded;
}

std::string single_value_text(const std::uint8_t bytes[4]) {
  return marked_value(single_reading(bytes), shortest_real_text(mbf_single_to_float(bytes)));
}

std::string double_value_text(const std::uint8_t bytes[8]) {
  return marked_value(double_reading(bytes), shortest_real_text(mbf_double_to_double(bytes)));
}

// 127 and 255 count as unprintable along with the codes below 32. Byte 10 becomes <10>, byte 200
// is returned unchanged, and a blank stays a bare blank, which is why callers may want to quote
// it.
std::string byte_text(std::uint8_t byte) {
  const bool printable = (byte >= 32 && byte < 127) || (byte >= 128 && byte < 255);
  if (printable) return std::string(1, static_cast<char>(byte));
  return "<" + std::to_string(byte) + ">";
}

// Only the blanks at the end are replaced, one mark for each, so the length of the field can still
// be counted: the result is the stored size plus the two quotes. Blanks between words stay as they
// are.
std::string quoted_field(std::string_view stored) {
  const std::size_t kept = remove_trailing_blanks(stored).size();
  std::string out = "\"";
  out += stored.substr(0, kept);
  out.append(stored.size() - kept, kVisibleBlank);
  return out += '"';
}

std::string julian_day_time(double julian_day) {
  // Written as a negated range so that a NaN is turned away too. The empty text is also how
  // aux_meaning learns that a value is no date.
  if (!(julian_day >= kFirstJulianDay && julian_day < kEndJulianDay)) return {};
  // Rounding to whole seconds comes before the split into day and time, so a moment 0.3 seconds
  // before midnight moves to 00:00:00 of the next day and never shows 24:00:00.
  const long long seconds = std::llround((julian_day - kUnixEpochJulianDay) * 86400);
  long long days = seconds / 86400;
  long long second_of_day = seconds % 86400;
  // Division truncates toward zero, so moments before 1970 can leave a negative remainder. One
  // second before it gives day 0 and -1, corrected here to day -1 and second 86399.
  if (second_of_day < 0) {
    second_of_day += 86400;
    --days;
  }
  // Days since 1 January 1970 to the proleptic Gregorian calendar, in
  // eras of 400 years (146,097 days) from 1 March of the year 0.
  const long long shifted = days + 719468;
  // Division that rounds down. For 1 January 2000, days is 10957 and shifted 730425, which gives
  // era 4 and day 146037 of that era.
  const long long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const long long day_of_era = shifted - era * 146097;
  // Takes out the leap days before dividing by 365. Day 146037 gives (146037 - 100 + 3 - 0) / 365
  // = 399. The last term matters only on day 146096, the final one of an era, which would
  // otherwise fall into a year 400.
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Months count from March, so the leap day ends the year and the lengths follow a pattern of 153
  // days in five months. Day 306 gives index 10, hence January, and day 306 - 306 + 1 = 1.
  const long long month_index = (5 * day_of_year + 2) / 153;
  const long long day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const long long month = month_index < 10 ? month_index + 3 : month_index - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year: 399 + 1600 + 1 = 2000.
  const long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char time[16];
  std::snprintf(time, sizeof time, " %02lld:%02lld:%02lld", second_of_day / 3600,
                second_of_day / 60 % 60, second_of_day % 60);
  return print_using("##/##/####", {month, day, year}) + time;
}

// --- The pages ------------------------------------------------------------------

RawPage field_page(const RecordBytes& bytes) {
  // The page has its heading, 14 field lines and up to three lines of meaning, so its length
  // depends on the record: 15 to 18 lines.
  RawPage page{std::string(kFieldsTitle), {std::string(kFieldHeading)}};
  for (const RecordField& field : kRecordFields) {
    page.lines.push_back(field_line(field.name, std::to_string(field.offset),
                                    field_bytes(bytes, field), field_value(bytes, field)));
    if (field.kind == FieldKind::real8) {
      if (const std::string meaning = aux_meaning(bytes, field.offset); !meaning.empty()) {
        page.lines.push_back(meaning_line(meaning));
      }
    }
  }
  return page;
}

RawPage placement_page(const RecordBytes& bytes) {
  RawPage page{std::string(kPlacementsTitle), {std::string(kPlacementHeading)}};
  // Counts from 1 because the names are indexed that way; the offsets subtract 1, so placement 1
  // is read at byte 68.
  for (int k = 1; k <= kPlacementCount; ++k) {
    const std::uint8_t* stored = bytes.data() + kPlacementOffset + 4 * (k - 1);
    const std::string value = single_value_text(stored);
    std::string line = std::string(kPlacementNames[static_cast<std::size_t>(k)]) +
                       std::string(kColumnGap) + pad_right(value, kValueWidth) +
                       std::string(kColumnGap) +
                       pad_right(sign_text(mbf_single_to_float(stored)), kSignWidth);
    // Only the first kBodyCount placements have a BodyAux and a flag. For later ones these bytes
    // would belong to other elements or fields, so their lines end after the sign.
    if (k <= kBodyCount) {
      const std::uint8_t* aux = bytes.data() + kBodyAuxOffset + 4 * (k - 1);
      line += std::string(kColumnGap) + pad_right(single_value_text(aux), kValueWidth) +
              std::string(kColumnGap) + byte_text(bytes[kRetroFlagOffset + k - 1]);
    }
    page.lines.push_back(remove_trailing_blanks(line));
  }
  return page;
}

RawPage dump_page(const RecordBytes& bytes) {
  RawPage page{std::string(kDumpTitle), {std::string(kDumpHeading)}};
  constexpr int kHalf = kDumpBytesPerLine / 2;
  // Each line reads 16 bytes without looking at what is left, so the record length must be a
  // multiple of 16. The 400 bytes fill 25 lines, the last at offset 384.
  for (int offset = 0; offset < kRecordLength; offset += kDumpBytesPerLine) {
    const std::uint8_t* line = bytes.data() + offset;
    std::string text = pad_left(std::to_string(offset), kOffsetWidth) + std::string(kColumnGap) +
                       hex_bytes(line, kHalf) + std::string(kColumnGap) +
                       hex_bytes(line + kHalf, kHalf) + std::string(kColumnGap);
    // The bytes go in as stored, control codes included; report_pages replaces those later, so a
    // user of raw_pages has to expect them.
    text.append(reinterpret_cast<const char*>(line), kDumpBytesPerLine);
    page.lines.push_back(remove_trailing_blanks(text));
  }
  return page;
}

// The order here sets the page numbers in the headings of report_pages.
std::array<RawPage, kPageCount> raw_pages(const RecordBytes& bytes) {
  return {field_page(bytes), placement_page(bytes), dump_page(bytes)};
}

std::array<std::vector<std::string>, kPageCount> report_pages(long long number,
                                                              std::string_view file_name,
                                                              const RecordBytes& bytes) {
  std::array<std::vector<std::string>, kPageCount> pages;
  const std::array<RawPage, kPageCount> shown = raw_pages(bytes);
  for (int page = 0; page < kPageCount; ++page) {
    std::vector<std::string>& lines = pages[static_cast<std::size_t>(page)];
    // The index runs from 0 and the number in the heading from 1. Heading and lines both pass
    // through printable_line, so no control code reaches the report.
    lines.push_back(printable_line(
        page_heading(number, file_name, page + 1, shown[static_cast<std::size_t>(page)].title)));
    lines.emplace_back();
    for (const std::string& line : shown[static_cast<std::size_t>(page)].lines) {
      lines.push_back(printable_line(line));
    }
  }
  return pages;
}

std::string page_heading(long long number, std::string_view file_name, int page,
                         std::string_view title) {
  return std::string(kHeadingLead) + std::to_string(number) + std::string(kHeadingTable) +
         std::string(file_name) + std::string(kHeadingPage) + std::to_string(page) +
         std::string(kHeadingOf) + std::to_string(kPageCount) + std::string(kHeadingTitle) +
         std::string(title);
}

std::string printable_line(std::string_view line) {
  std::string out(line);
  for (char& c : out) {
    // Without the unsigned type, bytes from 128 up could be negative, pass as below 32 and turn
    // into dots. Each replacement is one character for one, so the columns stay aligned.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = '.';
  }
  return out;
}

}  // namespace quor
