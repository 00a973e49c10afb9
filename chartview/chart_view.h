// One chart over the whole screen, and the same as printed lines: a heading
// of three lines (the chart's number and label; its date, time and zone;
// its birth place, type, zodiac and house system), the placements in three columns under a bar of
// column headings, and the twelve house cusps in a box of their own. What
// an entry of the columns holds is the program's own; the layout is shared.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/chart_record.h"

namespace quor {

// "Chart #####: ", the lead of the first heading line; a number of more
// than five digits in full.
std::string chart_number_lead(int number);
// The heading's texts below the first line (without trailing blanks): the
// date, the local time as the clock showed it and the zone in words ("Date:
// 5/14/1985   Time: 9:15:45   Zone: 5h30m East"); the birth place
// ("Long: -74.00   Lat: -40.43"); the type, "T" or "S", the house system
// ("Type: Geocentric   S   Houses: Placidus").
std::string birth_line(const ChartRecord& chart);
std::string place_line(const ChartRecord& chart);
std::string kind_line(const ChartRecord& chart);

// False when none of the cusps 1 to 6 is present (all stored as 0 or less):
// the chart was cast without houses, and the display shows none.
bool has_house_cusps(const ChartRecord& chart);
// Whether all six are present, so that houses can be found, is the house
// grid's has_all_house_cusps.
// Cusps 1 to 6, and below them 7 to 12; or the line that says the chart
// has none, or that its cusps were not calculated (with the Ascendant,
// when it holds one).
std::vector<std::string> cusp_lines(const ChartRecord& chart);

// Whether placement k has an entry in the columns: the bodies, the Vertex
// and the Midheaven (the cusps 1 to 6 have their lines).
bool has_column_entry(int placement);

// Where the birth place stands on the heading's third line: before the
// chart's type (a stored chart), or after its house system (a derived
// chart, whose type and house system say how it was derived).
enum class PlaceInHeading { before_kind, after_kind };

// What the display shows.
struct ChartView {
  std::string lead = {};   // first heading line, in 15 on 1
  std::string label = {};  // after the lead in 14 on 1, without trailing blanks
  std::string tail = {};   // after the label, in 15 on 1
  std::string birth = {}, place = {}, kind = {};
  PlaceInHeading place_at = PlaceInHeading::before_kind;
  std::string column_heading = {};        // over each of the three columns
  std::vector<std::string> entries = {};  // each at most kEntrySpacing wide
  std::vector<std::string> cusps = {};
};
// The three heading lines as shown and printed, without trailing blanks.
std::array<std::string, 3> heading_of(const ChartView& view);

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
