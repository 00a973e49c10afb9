// The display of one chart's placements as ONE shows it, shared by the
// programs that show a chart they read or calculated: the placements in
// three columns with their signs and houses, the house cusps below, on the
// screen and as printed lines. The heading above them and the key bar are
// each program's own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"

namespace quor {

// A placement the display lists: present (above 0), and not one of the
// cusps 1 to 6, which have their own lines.
struct ListedPlacement {
  int placement;  // 1 to 32
  float longitude;
  bool retrograde;  // RetroFlag "R" (bodies only)
  int house;        // 1 to 12, 0 when not placed or a cusp 1 to 6 is absent
};
std::vector<ListedPlacement> listed_placements(const ChartRecord& chart);

// False when none of the cusps 1 to 6 is present (all stored as 0 or less):
// the chart was cast without houses, and the display shows none.
bool has_house_cusps(const ChartRecord& chart);
// Whether all six are present, so that houses can be found, is the house
// grid's has_all_house_cusps (housegrid/house_grid.h).

// One entry: abbreviation, "###.##", sign notation, "R" or a blank and,
// when the chart has cusps, its house.
std::string placement_text(const ListedPlacement& entry, bool houses);
// The heading over one column of entries.
std::string column_heading(bool houses);
// The entries in three columns, filled top to bottom: row r holds the
// texts of that row, left to right.
std::vector<std::vector<std::string>> placement_rows(const ChartRecord& chart);
// Cusps 1 to 6, and below them 7 to 12, a cusp the chart lacks left
// blank; or the one line that says the chart has none.
std::vector<std::string> cusp_lines(const ChartRecord& chart);

// The display's frame over the whole screen (15 on 1, no cursor) and its
// heading from row 2, column 4: the first line with its text from
// `label_at` on (the chart's label) in 14 on 1, the rest in 15 on 1.
void draw_display_heading(std::span<const std::string> lines, std::size_t label_at);

// The placements' box (rows 6 to 17, its bar of column headings on row 6)
// and the cusps' box (rows 19 to 21) drawn on the display's frame.
void draw_chart_body(const ChartRecord& chart);
// The same as printed lines: the column headings, the entries, an empty
// line, "House Cusps" and the cusps.
std::vector<std::string> chart_body_lines(const ChartRecord& chart);

// A bar in 6 on 0 on the blank border above a box interior, spanning the
// box with its border (columns left - 1 to right + 1), the text from
// text_column.
void draw_box_bar(int top, int left, int right, std::string_view text, int text_column);

// The texts joined with the gap between them, without trailing blanks.
std::string joined_texts(const std::vector<std::string>& texts, std::string_view gap);

}  // namespace quor
