// ONE: one chart of a data table on the screen, and on the printer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/chart_record.h"

namespace quor {

void run_one();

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
// True when all six cusps 1 to 6 are present: only then can the house of a
// placement be found. A chart calculated with its cusps switched off holds
// the Ascendant alone.
bool has_all_house_cusps(const ChartRecord& chart);

// The texts of the display, one line each, without trailing blanks.
// Heading: the chart number and label; date, local time (9:15:45) and zone
// in words (5h30m East); longitude, latitude, chart type, "T" or "S",
// house system.
std::array<std::string, 3> heading_lines(int number, const ChartRecord& chart);
// One entry: abbreviation, "###.##", sign notation, "R" or a blank and,
// when the chart has cusps, its house.
std::string placement_text(const ListedPlacement& entry, bool houses);
// The heading over one column of entries.
std::string column_heading(bool houses);
// The entries in three columns, filled top to bottom: row r holds the
// texts of that row, left to right.
std::vector<std::vector<std::string>> placement_rows(const ChartRecord& chart);
// Cusps 1 to 6, and below them 7 to 12; or the line that says the chart
// has none, or that its cusps were not calculated (with the Ascendant,
// when it holds one).
std::vector<std::string> cusp_lines(const ChartRecord& chart);

// Draws the display of chart `number` over the whole screen.
void draw_chart_display(int number, const ChartRecord& chart);

// The lines the printer receives (each ended with CR LF, then a form feed).
std::vector<std::string> report_lines(int number, const ChartRecord& chart);

}  // namespace quor
