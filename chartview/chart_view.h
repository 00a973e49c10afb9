// One chart over the whole screen, and the same as printed lines: a heading
// of three lines (as a stored chart has it: the chart's number and label;
// its date, time and zone; its birth place, type, zodiac and house system),
// the placements in three columns under a bar of column headings, and the
// twelve house cusps in a box of their own. What the heading and an entry
// of the columns hold is the program's own, the placements as a stored
// chart lists them are here too; the layout is shared. A display that lays
// its entries out otherwise (other columns, no rules, a line below instead
// of the cusps) says so in the view, and a list drawn over the entries'
// box later (a page of aspects) takes the same bar.
#pragma once

#include <array>
#include <string>
#include <string_view>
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

// A placement the display lists: present (above 0), and one with an entry
// in the columns.
struct ListedPlacement {
  int placement;  // 1 to 32
  float longitude;
  bool retrograde;  // RetroFlag "R" (bodies only)
  int house;        // 1 to 12, 0 when not placed or a cusp 1 to 6 is absent
};
std::vector<ListedPlacement> listed_placements(const ChartRecord& chart);
// One entry: abbreviation, "###.##", sign notation, "R" or a blank and,
// when the chart has all its cusps, its house.
std::string placement_text(const ListedPlacement& entry, bool houses);
// The heading over one column of those entries.
std::string column_heading(bool houses);

// Where the birth place stands on the heading's third line: before the
// chart's type (a stored chart), or after its house system (a derived
// chart, whose type and house system say how it was derived).
enum class PlaceInHeading { before_kind, after_kind };

// From one column's start to the next. The columns start in column 6, or
// as far left as entries wider than the box leaves room for need (at most
// 24 wide in three columns).
inline constexpr int kEntrySpacing = 25;

// Where the entries stand, in a box from column 4 to 77 with the bar of
// column headings on its border above: as a chart is displayed (three
// columns under two rules in rows 7 to 17, the cusps' box below), or as a
// display with the same heading lays out entries of its own.
struct EntryLayout {
  int columns = 3;
  int spacing = kEntrySpacing;
  int top = 7, bottom = 17;  // the box's interior rows
  bool rules = true;         // the rules on its first two rows, the entries below
  // The cusps' box below it; else the footer on the row below the box.
  bool cusps = true;
};

// What the display shows.
struct ChartView {
  std::string lead = {};   // first heading line, in 15 on 1
  std::string label = {};  // after the lead in 14 on 1, without trailing blanks
  std::string tail = {};   // after the label, in 15 on 1
  std::string birth = {}, place = {}, kind = {};
  PlaceInHeading place_at = PlaceInHeading::before_kind;
  std::string column_heading = {};        // over each of the columns
  std::vector<std::string> entries = {};  // each at most the layout's spacing wide
  std::vector<std::string> cusps = {};
  EntryLayout layout = {};
  std::string footer = {};  // without the cusps' box: in 14 on 1 from column 4
};
// The three heading lines as shown and printed, without trailing blanks.
std::array<std::string, 3> heading_of(const ChartView& view);

// A chart's placements, each with its sign and house, and its cusps, as a
// stored chart is shown: a view whose heading the caller fills.
ChartView chart_body_view(const ChartRecord& chart);

// The entries in columns (three unless said), filled top to bottom with as
// few rows as the columns allow: row r holds the texts of that row, left to
// right.
std::vector<std::vector<std::string>> entry_rows(const std::vector<std::string>& entries,
                                                 int columns = 3);

// The display over the whole screen but its key bar (row 24), the cursor
// hidden. The columns show the rows the box holds (nine under the rules).
void draw_chart_view(const ChartView& view);
// A bar in 6 on 0 on the blank border above a box interior, spanning the
// box with its border (columns left - 1 to right + 1), the text from
// text_column on (cut at the bar's end).
void draw_box_bar(int top, int left, int right, std::string_view text, int text_column);

// The lines the printer receives for the display (without line ends): the
// heading, an empty line, the column headings and the rows, an empty line,
// "House Cusps" and the cusp lines (without the cusps' box: the footer).
std::vector<std::string> chart_view_lines(const ChartView& view);

// The texts joined with the gap between them, without trailing blanks.
std::string joined_texts(const std::vector<std::string>& texts, std::string_view gap);

}  // namespace quor
