// One chart over the whole screen, and the same as printed lines: a heading
// of three lines (the chart's number and label, its birth data, its type,
// zodiac and house system), the placements in three columns under a bar of
// column headings, and the twelve house cusps in a box of their own. What
// an entry of the columns holds is the program's own; the layout is shared.
#pragma once

#include <string>
#include <vector>

#include "common/chart_record.h"

namespace quor {

// "Chart #####: ", the lead of the first heading line.
std::string chart_number_lead(int number);
// The second and third heading lines: "Date: ... Lat: ..."; "Type: ...",
// "T" or "S", "Houses: ..." (without trailing blanks).
std::string birth_line(const ChartRecord& chart);
std::string kind_line(const ChartRecord& chart);

// False when none of the cusps 1 to 6 is present (all stored as 0 or less):
// the chart was cast without houses, and the display shows none.
bool has_house_cusps(const ChartRecord& chart);
// Whether all six are present, so that houses can be found, is the house
// grid's has_all_house_cusps.
// Cusps 1 to 6, and below them 7 to 12, a cusp the chart lacks left
// blank; or the one line that says the chart has none.
std::vector<std::string> cusp_lines(const ChartRecord& chart);

// Whether placement k has an entry in the columns: the bodies, the Vertex
// and the Midheaven (the cusps 1 to 6 have their lines).
bool has_column_entry(int placement);

// What the display shows.
struct ChartView {
  std::string lead = {};   // first heading line, in 15 on 1
  std::string label = {};  // after the lead in 14 on 1, without trailing blanks
  std::string tail = {};   // after the label, in 15 on 1
  std::string birth = {}, kind = {};
  std::string column_heading = {};        // over each of the three columns
  std::vector<std::string> entries = {};  // each at most kEntrySpacing wide
  std::vector<std::string> cusps = {};
};
// From one column's start to the next. The columns start in column 6, or
// as far left as entries wider than 22 need (at most 24).
inline constexpr int kEntrySpacing = 25;

// The entries in three columns, filled top to bottom with as few rows as
// three columns allow: row r holds the texts of that row, left to right.
std::vector<std::vector<std::string>> entry_rows(const std::vector<std::string>& entries);

// The display over the whole screen but its key bar (row 24), the cursor
// hidden. The columns show nine rows.
void draw_chart_view(const ChartView& view);

// The lines the printer receives for the display (without line ends): the
// heading, an empty line, the column headings and the rows, an empty line,
// "House Cusps" and the cusp lines.
std::vector<std::string> chart_view_lines(const ChartView& view);

}  // namespace quor
