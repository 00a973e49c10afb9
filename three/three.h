// THREE: every byte of one chart record, decoded field by field, with the
// record's 400 bytes as a dump.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"

namespace quor {

void run_three();

// --- Reading a stored number ------------------------------------------------

// How the bytes of a stored real read: as the value they hold; as 0 because
// the exponent byte is 0 while other bytes are set (no writer stores 0 so:
// writing 0 gives all zero bytes); or as the nearest number the machine
// holds, because the stored value has more mantissa bits than it keeps (an
// 8-byte real's lowest three bits, a 4-byte real below 2^-126).
enum class RealReading { exact, odd_zero, rounded };
RealReading single_reading(const std::uint8_t bytes[4]);
RealReading double_reading(const std::uint8_t bytes[8]);

// The value as the export writes it (the shortest text that reads back to
// the number read), with the reading marked where it is not exact:
// "Odd Bytes, Read As 0", "1.5E-39 (Rounded)".
std::string single_value_text(const std::uint8_t bytes[4]);
std::string double_value_text(const std::uint8_t bytes[8]);
inline constexpr std::string_view kOddZeroText = "Odd Bytes, Read As 0";
inline constexpr std::string_view kRoundedMark = " (Rounded)";

// A stored byte as one text: the character itself when it is printable,
// else its code in angle brackets ("<0>", "<255>").
std::string byte_text(std::uint8_t byte);

// A text field between double quotes, its trailing blanks shown as the
// middle dot (code 250) so that the field's whole width can be seen.
std::string quoted_field(std::string_view stored);
inline constexpr char kVisibleBlank = '\xfa';

// The Universal Time of a Julian day, " 1/ 1/1950 12:00:00" (month, day,
// year, time to the second); empty outside the years 1 to 9999.
std::string julian_day_time(double julian_day);

// --- The pages ----------------------------------------------------------------

// One page of the display and the printout: its title and its lines (CP437
// text as the screen draws it, without trailing blanks).
struct RawPage {
  std::string title;
  std::vector<std::string> lines;
};
inline constexpr int kPageCount = 3;

// Page 1, the fields: offset, bytes and value of each field of the record,
// and for a chart the calculation saved, what Aux1, Aux2 and Aux3 hold.
RawPage field_page(const RecordBytes& bytes);
// Page 2, the placements: abbreviation, value and sign notation of the 32,
// and the BodyAux value and RetroFlag byte of the 24 bodies.
RawPage placement_page(const RecordBytes& bytes);
// Page 3, the dump: 16 bytes a line, offset, hex and characters.
RawPage dump_page(const RecordBytes& bytes);
std::array<RawPage, kPageCount> raw_pages(const RecordBytes& bytes);

// "Raw Chart 3 Of DEMO.DAT, Page 1 Of 3: The Fields".
std::string page_heading(long long number, std::string_view file_name, int page,
                         std::string_view title);

// The printout of one chart, page by page: the page's heading, an empty
// line and its lines; each page ends with a form feed when printed.
// Control codes print as "." so that no byte of the record reaches the
// printer as a command.
std::array<std::vector<std::string>, kPageCount> report_pages(long long number,
                                                              std::string_view file_name,
                                                              const RecordBytes& bytes);
// A line of the screen made safe for the printer.
std::string printable_line(std::string_view line);

}  // namespace quor
