// The help and messages several programs show word for word alike. A text
// that differs in one program, even by a blank, stays that program's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/picture.h"

namespace quor {

// Help on the data-table field of the programs that read charts.
inline constexpr std::string_view kDataTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field all records read will be from",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option 1-1  (if  you did).",
    "This is just an added  feature you may not use.",
};

// Help lines followed by more lines, as one text.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> joined_lines(const std::string_view (&first)[N],
                                                           const std::string_view (&then)[M]) {
  std::array<std::string_view, N + M> lines{};
  for (std::size_t i = 0; i < N; ++i) lines[i] = first[i];
  for (std::size_t i = 0; i < M; ++i) lines[N + i] = then[i];
  return lines;
}

// Help in the label-fragment dialog: how the lookup works, then which
// field receives the number; the programs whose first two fields take a
// chart share the whole text.
inline constexpr std::string_view kFragmentHelpOpening[] = {
    "To find a chart's number using it's name, enter",
    "it's name in full or a distinguishing fragment.",
    "Quor-5.0 will scann the Data Table  to find it,",
    "and will  return the  chart's number  if it was",
    "found. If the Data Table doesn't exist you will",
    "receive and error. Quor-5.0 will  enter for you",
};
inline constexpr std::string_view kFragmentHelpTwoFields[] = {
    "the number if you  are in  the first  or second",
    "field.",
};
inline constexpr auto kFragmentHelp = joined_lines(kFragmentHelpOpening, kFragmentHelpTwoFields);
// The programs whose one chart field takes the number found from any field.
inline constexpr std::string_view kFragmentHelpFirstField[] = {"the number in the first field."};
inline constexpr auto kFragmentHelpOneField =
    joined_lines(kFragmentHelpOpening, kFragmentHelpFirstField);

// Messages of the checks at processing start and of the end of a run.
inline constexpr std::string_view kEmptyOrNotFound = "That Data Table Is Empty Or Not Found.";
inline constexpr std::string_view kNoSuchTable = "That Data Table Doesn't Exist.";
inline constexpr std::string_view kNumbersMustDiffer = "The Record Numbers Must Be Different.";
inline constexpr std::string_view kNumbersAboveZero = "The Record Numbers Must Be Greater Than 0.";
inline constexpr std::string_view kNumberAboveZero = "The Record Number Must Be Greater Than 0.";
inline constexpr std::string_view kChartUnreadable = "That Chart Could Not Be Read.";
inline constexpr std::string_view kPrinterNotReady = "Printer Does Not Report Ready.";
inline constexpr std::string_view kProjectCompleted = "Project Completed.";
// A chart appended to a table: + number + ".".
inline constexpr std::string_view kSavedAs = "Saved As Chart Number";

// A chart asked for beyond the count: "There Are Only 7 Charts in Table "
// and the table's name (as typed, or as the file name).
inline std::string only_charts_in_table(long long count, std::string_view table) {
  return "There Are Only" + number_text(static_cast<std::int64_t>(count)) + " Charts in Table " +
         std::string(table);
}

}  // namespace quor
